import { signal } from '@angular/core';
import { TypingUser } from '../../../api/records/chat';

/** How long a typing user stays named after their last signal. */
export const TYPING_EXPIRY_MS = 5_000;

/**
 * Where a typing signal happened. The hub names the room or conversation beside the typer,
 * since a client is in every one of its conversations' groups at once.
 */
export function typingPlace(user: TypingUser): string | undefined {
  const named = user as TypingUser & { roomId?: unknown; conversationId?: unknown };
  const place = named.roomId ?? named.conversationId;
  return typeof place === 'string' ? place : undefined;
}

/** The people typing in the open channel, each until five seconds after their latest signal. */
export class TypingUsers {
  private readonly timers = new Map<string, ReturnType<typeof setTimeout>>();
  readonly users = signal<readonly TypingUser[]>([]);

  /** Someone typed: they move to the end of the line and their expiry starts over. */
  add(user: TypingUser): void {
    clearTimeout(this.timers.get(user.userId));
    this.users.update((users) => [...users.filter((u) => u.userId !== user.userId), user]);
    this.timers.set(
      user.userId,
      setTimeout(() => {
        this.timers.delete(user.userId);
        this.users.update((users) => users.filter((u) => u.userId !== user.userId));
      }, TYPING_EXPIRY_MS),
    );
  }

  clear(): void {
    for (const timer of this.timers.values()) clearTimeout(timer);
    this.timers.clear();
    this.users.set([]);
  }
}
