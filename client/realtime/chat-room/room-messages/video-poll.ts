import { MessageChannel } from './message-channel';

/** How often a processing video's state is asked for. */
export const VIDEO_POLL_MS = 5_000;
/** Calls after which a video that never settles is given up on. */
export const VIDEO_POLL_MAX_CALLS = 60;
/** Video states after which nothing changes any more: ready and failed. */
const SETTLED_STATES: ReadonlySet<number> = new Set([3, 4]);

/** What a settled video turned into. */
export interface SettledVideo {
  readonly messageId: string;
  readonly videoStatus: number;
  readonly muxPlaybackId?: string | null;
}

/**
 * Asks after one uploaded video until it is ready or failed. The hub announces the change too,
 * but a reader whose hub is down would otherwise see "processing" until the room is reloaded.
 * Only one video is watched at a time; a newer upload takes over.
 */
export class VideoPoll {
  private timer: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly settled: (channel: MessageChannel, video: SettledVideo) => void) {}

  /** Starts asking, unless the channel cannot be asked about its videos. */
  start(channel: MessageChannel, messageId: string): void {
    this.stop();
    const ask = channel.videoStatus?.bind(channel);
    if (!ask) return;
    let calls = 0;
    const timer = setInterval(() => {
      if (calls >= VIDEO_POLL_MAX_CALLS) {
        console.warn('[Video Poll] Max attempts reached, stopping poll for', messageId);
        this.stop();
        return;
      }
      calls++;
      ask(messageId).subscribe({
        next: (answer) => {
          const status = answer.videoStatus;
          if (this.timer !== timer || !answer.success || status === undefined || !SETTLED_STATES.has(status)) return;
          this.stop();
          this.settled(channel, { messageId, videoStatus: status, muxPlaybackId: answer.muxPlaybackId });
        },
        error: (error: unknown) => console.error('[Video Poll] error:', error),
      });
    }, VIDEO_POLL_MS);
    this.timer = timer;
  }

  stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
  }
}
