import { DmConversation } from '../../../api/records/direct-message';
import { ViewHarness, chatMessage as message } from '../main-page/testing/view-harness';
import { DmView } from './dm-view';

const CONVERSATION: DmConversation = {
  id: 'd1',
  conversationId: 'room-d1',
  otherUser: { userId: 'u 7', firstName: 'Grace', lastName: 'Hopper' },
};

describe('DmView', () => {
  it('asks for a conversation while none is open', async () => {
    const view = await ViewHarness.open(DmView);
    expect(view.texts('.placeholder')).toEqual(['Select a conversation or start a new one']);
  });

  it('names the other person with a link to their profile, then the messages', async () => {
    const view = await ViewHarness.open(DmView, '/app', (shell) => {
      shell.dm.selectedConversation.set(CONVERSATION);
      shell.dm.messages.set([message('m1', 'Hello Grace')]);
    });
    expect(view.element.querySelector('a.person')?.getAttribute('href')).toBe('/user/u%207');
    expect(view.texts('a.person, .subtitle')).toEqual(['Grace Hopper', 'Direct Message']);
    expect(view.texts('.text')).toEqual(['Hello Grace']);
  });
});
