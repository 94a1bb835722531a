import { Community } from '../../api/records/community';
import { InboxMessage } from '../../api/records/inbox';
import { MemberRow } from '../../api/records/member';
import {
  LiveInboxEvent,
  adminSees,
  countAfterRead,
  inboxSettingsBody,
  memberSees,
  withMessage,
  withOlder,
  writableMembers,
} from './inbox-rules';

const ME = 'u-me';
const message = (id: string, authorId: string, chatRoomId?: string, communityId = 'c1'): InboxMessage => ({
  id,
  chatRoomId,
  communityId,
  author: { userId: authorId, firstName: 'A', lastName: 'B' },
  content: 'hi',
  createdAt: '2025-01-20T10:00:00Z',
});

describe('inbox rules', () => {
  it.each<[string, LiveInboxEvent, boolean]>([
    [
      "an administrator's message in my thread",
      { kind: 'message', message: message('m', 'admin', 'inbox_c1_u-me') },
      true,
    ],
    ['my own message, from another window', { kind: 'message', message: message('m', ME, 'inbox_c1_u-me') }, false],
    [
      "a message in someone else's thread",
      { kind: 'message', message: message('m', 'admin', 'inbox_c1_u-other') },
      false,
    ],
    [
      'a message in my thread of another community',
      { kind: 'message', message: message('m', 'admin', 'inbox_c2_u-me', 'c2') },
      false,
    ],
    ['a broadcast of this community', { kind: 'broadcast', message: message('m', 'admin') }, true],
    ['a broadcast of another community', { kind: 'broadcast', message: message('m', 'admin', undefined, 'c2') }, false],
  ])("the member's page shows %s: %s", (_case, event, shown) => {
    expect(memberSees(event, 'c1', ME)).toBe(shown);
  });

  it.each<[string, InboxMessage, string | null, boolean]>([
    ["the member's message in the open thread", message('m', 'u-ada', 'inbox_c1_u-ada'), 'u-ada', true],
    ["another administrator's reply in it", message('m', 'u-grace', 'inbox_c1_u-ada'), 'u-ada', true],
    ['my own reply, from another window', message('m', ME, 'inbox_c1_u-ada'), 'u-ada', false],
    ['a message of another thread', message('m', 'u-sam', 'inbox_c1_u-sam'), 'u-ada', false],
    ['a message while no thread is open', message('m', 'u-ada', 'inbox_c1_u-ada'), null, false],
  ])("the administrators' page adds %s: %s", (_case, incoming, openMember, added) => {
    expect(adminSees(incoming, 'c1', openMember, ME)).toBe(added);
  });

  it.each([
    ['a thread read with no announcement yet', 3, false, 2],
    ['the last unread thread', 1, false, 0],
    ['a badge already at zero', 0, false, 0],
    ['a count the announcement of the read already set', 2, true, 2],
  ])('the unread count after %s', (_case, count, announced, after) => {
    expect(countAfterRead(count, announced)).toBe(after);
  });

  it.each<[string, Partial<Community>, boolean, string, object]>([
    [
      'a full community, switched off',
      {
        name: 'Engines',
        description: 'About engines',
        bannerColor: '#123456',
        category: 'Tech',
        supportInboxLabel: 'Old',
      },
      false,
      '  Ask us  ',
      {
        name: 'Engines',
        description: 'About engines',
        bannerColor: '#123456',
        category: 'Tech',
        supportInboxEnabled: false,
        supportInboxLabel: 'Ask us',
      },
    ],
    [
      'an emptied label, which clears it',
      { name: 'Engines', description: 'About engines', bannerColor: '#123456', category: 'Tech' },
      true,
      '   ',
      {
        name: 'Engines',
        description: 'About engines',
        bannerColor: '#123456',
        category: 'Tech',
        supportInboxEnabled: true,
        supportInboxLabel: '',
      },
    ],
    [
      'a community without colour or category, which the service keeps',
      { name: 'Engines', description: 'About engines', bannerColor: null },
      true,
      'Help',
      { name: 'Engines', description: 'About engines', supportInboxEnabled: true, supportInboxLabel: 'Help' },
    ],
  ])('the settings body of %s', (_case, community, enabled, label, body) => {
    expect(inboxSettingsBody({ id: 'c1', ...community } as Community, enabled, label)).toEqual(body);
  });

  it('offers members who are not administrators and not chosen, and reads rows without a user as nothing', () => {
    const rows: MemberRow[] = [
      { id: 'r1', userId: 'u1', firstName: 'Sam', lastName: 'Lee', email: 'sam@example.com', role: 0 },
      { id: 'r2', userId: 'u2', firstName: 'Pat', lastName: 'Paid', email: 'pat@example.com', role: 1 },
      { id: 'r3', userId: 'u3', firstName: 'Ada', lastName: 'Admin', role: 2 },
      { id: 'r4', userId: 'u4', firstName: 'Olga', lastName: 'Owner', role: 3 },
      { id: 'r5', firstName: 'No', lastName: 'User' },
      { id: 'r6', userId: 'u6', firstName: 'Chosen', lastName: 'Before' },
    ];
    expect(writableMembers(rows, new Set(['u6'])).map((member) => [member.userId, member.email, member.role])).toEqual([
      ['u1', 'sam@example.com', 0],
      ['u2', 'pat@example.com', 1],
    ]);
  });

  it('adds a message once and puts an older page in front without repeating what is shown', () => {
    const shown = [message('m2', 'a'), message('m3', 'a')];
    expect(withMessage(shown, message('m3', 'a'))).toBe(shown);
    expect(withMessage(shown, message('m4', 'a')).map((m) => m.id)).toEqual(['m2', 'm3', 'm4']);
    expect(withOlder(shown, [message('m1', 'a'), message('m2', 'a')]).map((m) => m.id)).toEqual(['m1', 'm2', 'm3']);
  });
});
