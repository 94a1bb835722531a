import { signal } from '@angular/core';
import { Observable, firstValueFrom, isObservable } from 'rxjs';
import { isStoredImageAddress } from './image-node';

/** Largest image the editor uploads (10 MiB); a larger one is ignored. */
export const MAX_IMAGE_BYTES = 10 * 1024 * 1024;

/** Types the file chooser offers. */
export const IMAGE_TYPES = 'image/jpeg,image/png,image/gif,image/webp';

/** What an upload answers. */
export interface ImageUploadAnswer {
  readonly success: boolean;
  readonly url?: string | null;
}

/** Stores an image and answers its address. */
export type ImageUploadFn = (file: File) => Promise<ImageUploadAnswer> | Observable<ImageUploadAnswer>;

/** How an upload ended. */
export type ImageUploadOutcome =
  /** The image is stored at `url`, a web address. */
  | { readonly kind: 'stored'; readonly url: string }
  /** The file is not an image, or is larger than the editor takes; nothing was sent. */
  | { readonly kind: 'refused' }
  /** The service refused it, answered no web address, or could not be reached. */
  | { readonly kind: 'failed'; readonly error?: unknown };

/** The first image among pasted or dropped items, if any. */
export function firstImage(files: Iterable<File> | ArrayLike<File> | null | undefined): File | null {
  return Array.from(files ?? []).find((file) => file.type.startsWith('image/')) ?? null;
}

/**
 * The editor's image uploads. While any is running `uploading` is true and `changed` has been
 * told so; it is told false when the last one ends, whatever the outcome, so a page never waits
 * for an upload that has failed.
 */
export class ImageUploads {
  readonly uploading = signal(false);
  private running = 0;

  constructor(
    private readonly send: () => ImageUploadFn,
    private readonly changed: (uploading: boolean) => void,
  ) {}

  async upload(file: File): Promise<ImageUploadOutcome> {
    if (!file.type.startsWith('image/') || file.size > MAX_IMAGE_BYTES) return { kind: 'refused' };
    this.step(+1);
    try {
      const sent = this.send()(file);
      const answer = isObservable(sent) ? await firstValueFrom(sent) : await sent;
      // Only a web address goes into stored text: never inline data, never a script address.
      return answer?.success && isStoredImageAddress(answer.url)
        ? { kind: 'stored', url: answer.url }
        : { kind: 'failed' };
    } catch (error) {
      return { kind: 'failed', error };
    } finally {
      this.step(-1);
    }
  }

  private step(by: number): void {
    const before = this.running > 0;
    this.running += by;
    const now = this.running > 0;
    if (before === now) return;
    this.uploading.set(now);
    this.changed(now);
  }
}
