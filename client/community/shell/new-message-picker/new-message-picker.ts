import { A11yModule } from '@angular/cdk/a11y';
import { DOCUMENT } from '@angular/common';
import {
  ChangeDetectionStrategy,
  Component,
  DestroyRef,
  ElementRef,
  afterNextRender,
  inject,
  signal,
  viewChild,
} from '@angular/core';
import { Subject, Subscription, debounceTime } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { DmUser } from '../../../api/records/direct-message';
import { DmAvatar } from '../shell-sidebar/conversation-list/dm-avatar';
import { ShellState } from '../shell-state';

/** Pause after the last key before people are looked up. */
export const SEARCH_DEBOUNCE_MS = 300;

let nextId = 0;

/**
 * Finds someone to write to and opens the conversation with them. It lists people as soon as it
 * opens, then again each time typing pauses; only the newest lookup may fill the list. Focus
 * stays inside while it is open and goes back where it was; Escape, the close button and a
 * click beside it close it.
 */
@Component({
  selector: 'app-new-message-picker',
  imports: [A11yModule, DmAvatar],
  templateUrl: './new-message-picker.html',
  styleUrls: [
    '../../confirm-dialog/confirm-dialog.css',
    '../shell-sidebar/conversation-list/spinner.css',
    './new-message-picker.css',
  ],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class NewMessagePicker {
  private readonly api = inject(ApiService);
  private readonly shell = inject(ShellState);
  private readonly typed = new Subject<string>();
  private readonly search = viewChild.required<ElementRef<HTMLInputElement>>('search');
  private lookup: Subscription | null = null;

  protected readonly id = `new-message-${++nextId}`;
  protected readonly text = signal('');
  protected readonly users = signal<readonly DmUser[]>([]);
  protected readonly loading = signal(false);

  constructor() {
    const before = inject(DOCUMENT).activeElement;
    afterNextRender(() => this.search().nativeElement.focus());
    const typing = this.typed.pipe(debounceTime(SEARCH_DEBOUNCE_MS)).subscribe((text) => this.find(text));
    inject(DestroyRef).onDestroy(() => {
      typing.unsubscribe();
      this.lookup?.unsubscribe();
      if (before instanceof HTMLElement) before.focus();
    });
    this.find('');
  }

  protected changed(text: string): void {
    this.text.set(text);
    this.typed.next(text);
  }

  protected close(): void {
    this.shell.dm.pickerOpen.set(false);
  }

  protected choose(user: DmUser): void {
    this.close();
    this.shell.startConversation(user.userId);
  }

  /** Looks people up; a failure keeps what was listed. */
  private find(text: string): void {
    this.lookup?.unsubscribe();
    this.loading.set(true);
    this.lookup = this.api.searchDmUsers(text.trim() || undefined).subscribe({
      next: (answer) => {
        this.loading.set(false);
        if (answer.success) this.users.set(answer.users ?? []);
      },
      error: (error: unknown) => {
        this.loading.set(false);
        console.error('searchDmUsers error:', error);
      },
    });
  }
}
