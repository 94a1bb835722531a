import { ChangeDetectionStrategy, Component, inject } from '@angular/core';
import { RouterLink } from '@angular/router';
import { PlainMessages } from '../room-view/plain-messages';
import { DmAvatar } from '../shell-sidebar/conversation-list/dm-avatar';
import { ShellState } from '../shell-state';

/** The open direct-message conversation: who it is with, and its newest messages. */
@Component({
  selector: 'app-dm-view',
  imports: [DmAvatar, PlainMessages, RouterLink],
  templateUrl: './dm-view.html',
  styleUrls: ['../room-view/view-frame.css', './dm-view.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class DmView {
  protected readonly dm = inject(ShellState).dm;
}
