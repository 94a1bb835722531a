import { TestBed } from '@angular/core/testing';
import { ChatRoom } from '../../../api/records/chat';
import { ViewHarness, chatMessage as message } from '../main-page/testing/view-harness';
import { RoomMessagesState } from '../../../realtime/chat-room/room-messages/room-messages-state';
import { ShellState } from '../shell-state';
import { RoomView } from './room-view';

const ROOM: ChatRoom = { id: 'r1', name: 'general' };

describe('RoomView', () => {
  it.each<[string, (shell: ShellState) => void, string[]]>([
    ['no room', () => undefined, ['Select a channel to start chatting']],
    [
      'an empty room',
      (shell) => shell.rooms.selectedRoom.set(ROOM),
      [
        'general',
        'Welcome to the general channel',
        'Welcome to #general!',
        'No messages yet. Be the first to say something!',
      ],
    ],
    [
      'an empty room still loading',
      (shell) => {
        shell.rooms.selectedRoom.set(ROOM);
        TestBed.inject(RoomMessagesState).loadingFirst.set(true);
      },
      ['general', 'Welcome to the general channel'],
    ],
  ])('with %s shows %j', async (_, prepare, shown) => {
    const view = await ViewHarness.open(RoomView, '/app', prepare);
    expect(view.texts('h1, .subtitle, .placeholder p')).toEqual(shown);
  });

  it('draws the messages as plain text, each under its own id', async () => {
    const view = await ViewHarness.open(RoomView, '/app', (shell) => {
      shell.rooms.selectedRoom.set(ROOM);
      TestBed.inject(RoomMessagesState).messages.set([message('m1', 'Hi there'), message('m2', '<b>not bold</b>')]);
    });
    expect([...view.element.querySelectorAll('.message')].map((node) => node.id)).toEqual(['message-m1', 'message-m2']);
    expect(view.texts('.author')).toEqual(['Ada Lovelace', 'Ada Lovelace']);
    expect(view.texts('.text')).toEqual(['Hi there', '<b>not bold</b>']);
    expect(view.element.querySelector('.text b')).toBeNull();
    expect(view.element.querySelector('time')?.getAttribute('datetime')).toBe('2026-03-20T12:00:00Z');
  });
});
