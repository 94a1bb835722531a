import { ChangeDetectionStrategy, Component, inject, input, output } from '@angular/core';
import { Badge } from '../../foundation/controls/badge/badge';
import { EditorIcon } from '../../foundation/rich-editor/editor-icon';
import { ShellState } from '../shell/shell-state';
import { HomeChatRoom } from './home-record';

/** The community's chat rooms; an open room replaces the home page in the shell's content area. */
@Component({
  selector: 'app-chat-tab',
  imports: [Badge, EditorIcon],
  templateUrl: './chat-tab.html',
  styleUrls: ['./home-rows.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class ChatTab {
  private readonly shell = inject(ShellState);

  readonly rooms = input.required<readonly HomeChatRoom[]>();
  readonly locked = output<void>();

  protected open(room: HomeChatRoom): void {
    if (room.isLocked) {
      this.locked.emit();
      return;
    }
    // The shell's own copy of the room carries what the room view needs beyond id and name.
    this.shell.selectRoom(this.shell.rooms.findRoom(room.id) ?? { id: room.id, name: room.name });
  }
}
