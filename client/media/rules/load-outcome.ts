import { HttpErrorResponse } from '@angular/common/http';
import { errorMessage } from '../../api/records/api-result';

/** What a media page does with the answer to its load: show the item, an error, or the upgrade page. */
export type LoadOutcome<T> =
  | { readonly kind: 'shown'; readonly item: T }
  | { readonly kind: 'error'; readonly message: string }
  | { readonly kind: 'upgrade' };

const upgrade = { kind: 'upgrade' } as const;
const shown = <T>(item: T): LoadOutcome<T> => ({ kind: 'shown', item });
const failed = (message: string) => ({ kind: 'error', message }) as const;

function statusOf(error: unknown): number | null {
  return error instanceof HttpErrorResponse ? error.status : null;
}

function bodyMessage(error: unknown): string {
  return errorMessage(error, '');
}

export const FILES_FAILED = 'Failed to load files';
export const FOLDER_NOT_FOUND = 'Folder not found';
export const FOLDER_FORBIDDEN = 'You do not have access to this folder';
export const ALBUM_FAILED = 'Failed to load album';
export const VIDEO_NOT_FOUND = 'Video not found';
export const VIDEO_FAILED = 'Failed to load video';
export const EPISODE_NOT_FOUND = 'Episode not found';
export const EPISODE_FAILED = 'Failed to load episode';

interface Answer<T> {
  readonly success: boolean;
  readonly message?: string | null;
  readonly item?: T | null;
}

/** A folder's files; the folder page never sends anyone to the upgrade page. */
export const folderFiles = {
  answer: <T>({ success, message, item }: Answer<T>): LoadOutcome<T> =>
    success && item ? shown(item) : failed(message || FILES_FAILED),
  failure: (error: unknown): LoadOutcome<never> => {
    const status = statusOf(error);
    if (status === 403) return failed(FOLDER_FORBIDDEN);
    if (status === 404) return failed(FOLDER_NOT_FOUND);
    return failed(errorMessage(error, FILES_FAILED));
  },
};

/** An album: a refusal in any form is an offer to upgrade. */
export const albumView = {
  answer: <T>({ success, item }: Answer<T>): LoadOutcome<T> => (success && item ? shown(item) : upgrade),
  failure: (error: unknown): LoadOutcome<never> => {
    const message = bodyMessage(error);
    if (statusOf(error) === 403 || /upgrade|access denied/i.test(message)) return upgrade;
    return failed(message || ALBUM_FAILED);
  },
};

/** A video: a refusal that speaks of access, or a 403, is an offer to upgrade. */
export const videoView = {
  answer: <T>({ success, message, item }: Answer<T>): LoadOutcome<T> => {
    if (success && item) return shown(item);
    return message && /access/i.test(message) ? upgrade : failed(message || VIDEO_NOT_FOUND);
  },
  failure: (error: unknown): LoadOutcome<never> =>
    statusOf(error) === 403 ? upgrade : failed(errorMessage(error, VIDEO_FAILED)),
};

/** An episode: a refusal naming "Upgrade", a 403 or a 400 is an offer to upgrade. */
export const episodeView = {
  answer: <T>({ success, message, item }: Answer<T>): LoadOutcome<T> => {
    if (success && item) return shown(item);
    return message?.includes('Upgrade') ? upgrade : failed(message || EPISODE_NOT_FOUND);
  },
  failure: (error: unknown): LoadOutcome<never> => {
    const status = statusOf(error);
    return status === 403 || status === 400 ? upgrade : failed(EPISODE_FAILED);
  },
};
