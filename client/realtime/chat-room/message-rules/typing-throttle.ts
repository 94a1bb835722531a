/** Shortest time between two typing signals of one composer. */
export const TYPING_SIGNAL_INTERVAL_MS = 3000;

/**
 * Decides whether the composer may tell the room that the user is typing. Every key press
 * asks, and the hub would otherwise carry one signal per key to every member of the room.
 */
export class TypingThrottle {
  private lastSentAt: number | null = null;

  /** `now` reads a clock in milliseconds; a monotonic one, so that a changed wall clock does not silence it. */
  constructor(private readonly now: () => number = () => performance.now()) {}

  /** True when a signal may go out now; a true answer counts as sent. */
  trySignal(): boolean {
    const now = this.now();
    if (this.lastSentAt !== null && now - this.lastSentAt < TYPING_SIGNAL_INTERVAL_MS) return false;
    this.lastSentAt = now;
    return true;
  }

  /** Forgets the last signal: after a message is sent, the next key press is news again. */
  reset(): void {
    this.lastSentAt = null;
  }
}
