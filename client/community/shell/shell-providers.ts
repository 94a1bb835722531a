import { Provider } from '@angular/core';
import { RoomComposer } from '../../realtime/chat-room/room-messages/room-composer';
import { RoomMessagesState } from '../../realtime/chat-room/room-messages/room-messages-state';
import { AdminAreaState } from './admin-area-state';
import { DmState } from './dm-state';
import { HubSession } from './hub-session';
import { RoomListState } from './room-list-state';
import { ShellState } from './shell-state';

/** The shell's state, one instance per shell; tests build the same set around a fake backend. */
export const SHELL_STATE_PROVIDERS: Provider[] = [
  ShellState,
  AdminAreaState,
  RoomListState,
  RoomMessagesState,
  RoomComposer,
  DmState,
  HubSession,
];
