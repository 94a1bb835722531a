/** The envelope of nearly every answer; payload members sit beside these two. */
export interface ApiResult {
  /** Whether the operation succeeded. */
  readonly success: boolean;
  /** Reason or confirmation, shown to the user as it is. */
  readonly message?: string | null;
}

/** The JSON body of a failed request. */
export interface ErrorBody {
  /** Reason shown to the user. */
  readonly message?: string | null;
  /** The same with a capital M, sent by a few endpoints. */
  readonly Message?: string | null;
}

/** A list answer in numbered pages. */
export interface NumberedPage {
  /** All matching items. */
  readonly totalCount?: number;
}

/** A list answer loaded piece by piece. */
export interface LoadMorePage {
  /** More items exist after these. */
  readonly hasMore?: boolean;
}

/** The message of a failed request's body, or the fallback when it has none. */
export function errorMessage(error: unknown, fallback: string): string {
  const body = (error as { error?: unknown } | null)?.error;
  if (typeof body === 'object' && body !== null) {
    const message = (body as ErrorBody).message;
    if (typeof message === 'string' && message) return message;
  }
  return fallback;
}
