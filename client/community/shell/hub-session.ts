import { Injectable, inject } from '@angular/core';
import { ChatService } from '../../realtime/chat-service/chat-service';

/**
 * The shell's use of the hub connection: starting it, the promise that every group join waits
 * for, and the one-time subscription to its event streams.
 */
@Injectable()
export class HubSession {
  private readonly chat = inject(ChatService);
  private ready: Promise<void> = Promise.resolve();
  private subscribe: (() => void) | null = null;
  private subscribed = false;

  /** Sets what subscribing to the hub's streams means; it runs at most once. */
  onFirstConnection(subscribe: () => void): void {
    this.subscribe = subscribe;
  }

  /** Starts the hub when the shell opens; a failure leaves the shell on polling. */
  start(): Promise<void> {
    this.ready = this.chat.start().then(
      () => this.ensureSubscribed(),
      (error: unknown) => console.error('[SignalR] Failed to start on init:', error),
    );
    return this.ready;
  }

  /** Starts the hub if needed and joins a community's group; later joins wait for this. */
  startForCommunity(communityId: string): Promise<void> {
    this.ready = this.chat
      .start()
      .then(() => {
        this.ensureSubscribed();
        return this.chat.joinCommunity(communityId);
      })
      .catch((error: unknown) => console.error('[SignalR] Failed to start for community:', error));
    return this.ready;
  }

  /** Settles once the latest start has settled, whatever its outcome. */
  whenReady(): Promise<void> {
    return this.ready;
  }

  /** Runs `task` once the hub is ready; its failure is logged, never thrown. */
  afterReady(task: () => Promise<void>, failure: string): void {
    void this.ready.then(task).catch((error: unknown) => console.error(failure, error));
  }

  /** Makes the stream subscription when it is still missing. */
  ensureSubscribed(): void {
    if (this.subscribed || !this.subscribe) return;
    this.subscribed = true;
    this.subscribe();
  }
}
