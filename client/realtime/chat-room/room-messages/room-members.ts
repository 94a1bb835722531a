import { Injectable, computed, effect, inject, signal, untracked } from '@angular/core';
import { ApiService } from '../../../api/api-service';
import { RoomMember } from '../../../api/records/chat';
import { RoomMessagesState } from './room-messages-state';

/** Online members first, then by full name in the reader's language. */
export function sortMembers(members: readonly RoomMember[], online: ReadonlySet<string>): RoomMember[] {
  const name = (m: RoomMember) => `${m.firstName} ${m.lastName}`;
  return [...members].sort(
    (a, b) => Number(online.has(b.userId)) - Number(online.has(a.userId)) || name(a).localeCompare(name(b)),
  );
}

/**
 * The member panel of the open room: loaded when it opens and again for each room opened while
 * it is open. Presence comes from the shared online set, which the hub keeps current.
 */
@Injectable()
export class RoomMembers {
  private readonly api = inject(ApiService);
  private readonly state = inject(RoomMessagesState);
  private allowed = false;

  readonly open = signal(false);
  readonly members = signal<readonly RoomMember[]>([]);
  readonly sorted = computed(() => sortMembers(this.members(), this.state.onlineUserIds()));

  constructor() {
    effect(() => {
      const room = this.state.current();
      untracked(() => {
        this.members.set([]);
        if (room && this.open()) this.load();
      });
    });
  }

  /** Opens or closes the panel; `allowed` is false for readers without an active membership. */
  toggle(allowed: boolean): void {
    this.allowed = allowed;
    this.open.update((open) => !open);
    if (this.open()) this.load();
  }

  private load(): void {
    const opened = this.state.current();
    if (!opened || !this.allowed) return;
    this.api.getChatRoomMembers(opened.communityId, opened.id).subscribe({
      next: (answer) => {
        if (this.state.current() !== opened || !answer.success) return;
        const members = answer.members ?? [];
        this.members.set(members);
        this.state.onlineUserIds.set(new Set(members.filter((m) => m.isOnline).map((m) => m.userId)));
      },
      error: (error: unknown) => console.error('getChatRoomMembers error:', error),
    });
  }
}
