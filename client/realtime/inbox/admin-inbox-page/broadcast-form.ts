import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { InboxMember, personName } from '../inbox-rules';
import { MemberLookup } from '../member-lookup';
import { AdminInboxState } from './admin-inbox-state';
import { MemberResults } from './member-results';

/** Members shown by the broadcast form's search. */
export const BROADCAST_PAGE_SIZE = 20;
const FAILED = 'Failed to send broadcast';
const NOBODY_CHOSEN = 'Choose at least one member to send to, or send to all members.';

/** What the result line says, and whether it tells of a success. */
interface BroadcastResult {
  readonly text: string;
  readonly sent: boolean;
}

/**
 * One message into many members' threads: every member's, or those chosen by search. The form
 * starts empty each time it opens, since it is drawn anew.
 */
@Component({
  selector: 'app-inbox-broadcast-form',
  imports: [MemberResults],
  templateUrl: './broadcast-form.html',
  styleUrls: ['./broadcast-form.css', '../inbox-fields.css', '../../chat-room-admin/buttons.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class BroadcastForm {
  private readonly api = inject(ApiService);
  protected readonly state = inject(AdminInboxState);

  protected readonly sendToAll = signal(true);
  protected readonly chosen = signal<readonly InboxMember[]>([]);
  private readonly chosenIds = computed(() => new Set(this.chosen().map((member) => member.userId)));
  protected readonly lookup = new MemberLookup(this.api, BROADCAST_PAGE_SIZE, this.chosenIds);
  protected readonly query = signal('');
  protected readonly text = signal('');
  protected readonly sending = signal(false);
  protected readonly result = signal<BroadcastResult | null>(null);
  protected readonly personName = personName;

  constructor() {
    inject(DestroyRef).onDestroy(() => this.lookup.clear());
  }

  protected typed(event: Event): void {
    const query = (event.target as HTMLInputElement).value;
    this.query.set(query);
    this.lookup.typed(this.state.communityId(), query);
  }

  protected searchNow(event: Event): void {
    event.preventDefault();
    this.lookup.now(this.state.communityId(), this.query());
  }

  protected add(member: InboxMember): void {
    this.chosen.update((list) => [...list, member]);
  }

  protected remove(member: InboxMember): void {
    this.chosen.update((list) => list.filter((chosen) => chosen.userId !== member.userId));
  }

  protected send(event: Event): void {
    event.preventDefault();
    const content = this.text().trim();
    if (!content || this.sending()) return;
    const sendToAll = this.sendToAll();
    const memberIds = sendToAll ? [] : this.chosen().map((member) => member.userId);
    if (!sendToAll && memberIds.length === 0) {
      this.result.set({ text: NOBODY_CHOSEN, sent: false });
      return;
    }
    this.sending.set(true);
    this.result.set(null);
    this.api.broadcastInboxMessage(this.state.communityId(), { content, sendToAll, memberIds }).subscribe({
      next: (answer) => {
        this.sending.set(false);
        if (!answer.success) {
          this.result.set({ text: answer.message || FAILED, sent: false });
          return;
        }
        this.result.set({ text: `Message sent to ${answer.sentCount ?? 0} member(s)`, sent: true });
        this.text.set('');
        this.state.loadThreads();
      },
      error: (failure: unknown) => {
        this.sending.set(false);
        this.result.set({ text: errorMessage(failure, FAILED), sent: false });
      },
    });
  }
}
