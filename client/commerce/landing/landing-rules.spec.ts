import { Standing } from '../commerce-home';
import { landingAction, landingDescription, landingTabs } from './landing-rules';
import { storedReferral } from './stored-referral';

const FREE = { id: 'free', isFree: true, trialDays: 0 };
const PRO = { id: 'pro', isFree: false, trialDays: 7 };
const VISITOR: Standing = { isMember: false, role: 0, planId: null, hasSubscription: false, usedTrial: false };
const MEMBER: Standing = { ...VISITOR, isMember: true };

describe('landingAction', () => {
  it.each<[string, Standing, string, string, string]>([
    ['visitor', VISITOR, 'join Join Free', 'subscribe Start 7-day free trial', 'subscribe Start 7-day trial'],
    ['member', MEMBER, 'mark Current Plan', 'subscribe Start 7-day free trial', 'subscribe Start 7-day trial'],
    [
      'member who used a trial',
      { ...MEMBER, usedTrial: true },
      'mark Current Plan',
      'subscribe Subscribe Now',
      'subscribe Subscribe',
    ],
    [
      'paid member',
      { ...MEMBER, role: 1, hasSubscription: true },
      'mark Current Plan',
      'mark Subscribed',
      'mark Subscribed',
    ],
    [
      'member holding a subscription',
      { ...MEMBER, hasSubscription: true },
      'mark Current Plan',
      'mark Subscribed',
      'mark Subscribed',
    ],
    ['owner', { ...MEMBER, role: 3 }, 'mark Current Plan', 'none', 'none'],
  ])('%s', (_, viewer, free, paid, compactPaid) => {
    const shown = (action: ReturnType<typeof landingAction>) =>
      'label' in action ? `${action.kind} ${action.label}` : action.kind;
    expect([
      shown(landingAction(FREE, viewer)),
      shown(landingAction(PRO, viewer)),
      shown(landingAction(PRO, viewer, true)),
    ]).toEqual([free, paid, compactPaid]);
  });
});

describe('landing page facts', () => {
  it('shows tabs by what the community has, membership and about always', () => {
    expect(landingTabs({}).map((tab) => tab.id)).toEqual(['posts', 'membership', 'about']);
    expect(
      landingTabs({
        hasWelcomePages: true,
        welcomePage: {},
        courses: [1],
        fileFolders: [1],
        chatRooms: [1],
        events: [1],
      }).map((tab) => tab.label),
    ).toEqual(['Getting Started', 'Posts', 'Courses', 'Files', 'Chat', 'Events', 'Membership', 'About']);
  });

  it.each([
    [{ name: 'Club', description: 'Chess on Sundays', ownerName: 'Ada' }, 'Chess on Sundays'],
    [{ name: 'Club', description: '', ownerName: 'Ada' }, 'Join Club on Cloverhub — a community by Ada.'],
  ])('describes %j', (home, text) => {
    expect(landingDescription(home)).toBe(text);
  });
});

describe('storedReferral', () => {
  const DAY = 24 * 60 * 60 * 1000;
  const NOW = 100 * DAY;

  function store(value: string | null) {
    const saved = new Map<string, string>(value === null ? [] : [['ref_club', value]]);
    return {
      saved,
      storage: { get: (k: string) => saved.get(k) ?? null, remove: (k: string) => void saved.delete(k) },
    };
  }

  it.each([
    ['a fresh code', JSON.stringify({ code: 'ADA', ts: NOW - 29 * DAY }), null, 'ADA', true],
    ['a code past the default lifetime', JSON.stringify({ code: 'ADA', ts: NOW - 31 * DAY }), null, null, false],
    ['a code within the community lifetime', JSON.stringify({ code: 'ADA', ts: NOW - 31 * DAY }), 60, 'ADA', true],
    ['a code past the community lifetime', JSON.stringify({ code: 'ADA', ts: NOW - 8 * DAY }), 7, null, false],
    ['an unreadable entry', '{oops', null, null, true],
    ['an entry without a code', JSON.stringify({ ts: NOW }), null, null, true],
    ['no entry', null, null, null, false],
  ])('%s gives %j', (_, value, days, code, kept) => {
    const { saved, storage } = store(value);
    expect(storedReferral(storage, 'club', days, NOW)).toBe(code);
    expect(saved.has('ref_club')).toBe(kept);
  });
});
