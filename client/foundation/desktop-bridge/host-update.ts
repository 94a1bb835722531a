/** An update of the host that its release manifest offers. */
export interface HostUpdate {
  /** The new version. */
  readonly version: string;
  /** Release notes, when given. */
  readonly body: string | null;
}

/** What asking the host for an update came to; a failure carries the host's error. */
export type UpdateCheckOutcome =
  | { readonly kind: 'available'; readonly update: HostUpdate }
  | { readonly kind: 'none' }
  | { readonly kind: 'failed'; readonly error: unknown };

/**
 * What installing came to. A successful install restarts the host, which ends this page, so
 * 'restarting' is the last thing the page hears.
 */
export type UpdateInstallOutcome =
  { readonly kind: 'restarting' } | { readonly kind: 'failed'; readonly error: unknown };

/** The host's report on the update's download: its length when known, each chunk, the end. */
export type UpdateProgress =
  | { readonly event: 'Started'; readonly contentLength: number | null }
  | { readonly event: 'Progress'; readonly chunkLength: number }
  | { readonly event: 'Finished' };

/** The update in the host's answer to a check, or null for "no update" and anything malformed. */
export function readHostUpdate(answer: unknown): HostUpdate | null {
  const update = answer as { version?: unknown; body?: unknown } | null;
  if (typeof update?.version !== 'string') return null;
  return { version: update.version, body: typeof update.body === 'string' ? update.body : null };
}

/** A progress event's payload, or null when it is not one of the three known shapes. */
export function readUpdateProgress(payload: unknown): UpdateProgress | null {
  const progress = payload as Partial<Record<'event' | 'contentLength' | 'chunkLength', unknown>> | null;
  switch (progress?.event) {
    case 'Started':
      return typeof progress.contentLength === 'number' || progress.contentLength === null
        ? { event: 'Started', contentLength: progress.contentLength }
        : null;
    case 'Progress':
      return typeof progress.chunkLength === 'number' ? { event: 'Progress', chunkLength: progress.chunkLength } : null;
    case 'Finished':
      return { event: 'Finished' };
    default:
      return null;
  }
}
