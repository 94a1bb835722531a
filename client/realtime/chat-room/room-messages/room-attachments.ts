import { Injectable, computed, effect, inject, signal, untracked } from '@angular/core';
import { Observable } from 'rxjs';
import { UploadEvent } from '../../../api/api-client';
import { errorMessage } from '../../../api/records/api-result';
import { ChatMessage, MessageWriteRequest } from '../../../api/records/chat';
import { uploadTogether } from '../../../api/upload-progress';
import { RoomComposer } from './room-composer';
import { MessageChannel } from './message-channel';
import { RoomMessagesState } from './room-messages-state';
import { VideoUpload } from './video-upload';

/** Largest image taken; larger ones are skipped. */
export const MAX_IMAGE_BYTES = 10_485_760;
/** Images one message carries. */
export const MAX_PENDING_IMAGES = 4;
/** Largest file taken. */
export const MAX_FILE_BYTES = 52_428_800;
/** The text of a message that only carries attachments. */
export const EMPTY_CONTENT = '\u200B';

export const IMAGE_FAILED_TEXT = 'The images could not be uploaded. Please try again.';
export const FILE_FAILED_TEXT = 'The file could not be uploaded. Please try again.';
export const VIDEO_FAILED_TEXT = 'The video could not be uploaded. Please try again.';

/** What the user wrote when they pressed send, sent once the uploads are done. */
interface Draft {
  readonly room: MessageChannel;
  readonly text: string;
  readonly reply: ChatMessage | null;
  readonly mentionedUserIds: readonly string[];
}

/** An image waiting to be sent; `preview` is its data URL once read. */
export interface PendingImage {
  readonly id: number;
  readonly file: File;
  readonly preview: string | null;
}

/**
 * What the user attaches in the open room or conversation: up to four images or one file
 * waiting for the next send, and a video, which goes to the video host at once. An upload that
 * fails keeps what was chosen, so sending again needs no new choice.
 */
@Injectable()
export class RoomAttachments {
  private readonly state = inject(RoomMessagesState);
  private readonly composer = inject(RoomComposer);
  private readonly videos = inject(VideoUpload);
  private nextImageId = 0;

  readonly images = signal<readonly PendingImage[]>([]);
  readonly file = signal<File | null>(null);
  /** A message with images or a file is being uploaded and sent. */
  readonly sending = signal(false);
  /** Percent of the running image or file upload; null before the first figure. */
  readonly progress = signal<number | null>(null);
  readonly videoUploading = signal(false);
  readonly videoProgress = signal<number | null>(null);
  /** Why the last upload failed, until the next attempt. */
  readonly error = signal<string | null>(null);

  readonly hasPending = computed(() => this.images().length > 0 || this.file() !== null);
  /** The attachment button is busy while a video or file uploads. */
  readonly busy = computed(() => this.videoUploading() || (this.sending() && this.file() !== null));
  readonly busyPercent = computed(() => (this.videoUploading() ? this.videoProgress() : this.progress()));

  constructor() {
    // What was chosen in one room is not sent to the next.
    effect(() => {
      this.state.channelId();
      untracked(() => this.clear());
    });
  }

  /** Takes chosen or pasted images, skipping those too large and those beyond four. */
  addImages(files: Iterable<File>): void {
    for (const file of files) {
      if (file.size > MAX_IMAGE_BYTES || this.images().length >= MAX_PENDING_IMAGES) continue;
      const id = ++this.nextImageId;
      this.images.update((images) => [...images, { id, file, preview: null }]);
      const reader = new FileReader();
      reader.onload = () => {
        const preview = typeof reader.result === 'string' ? reader.result : null;
        this.images.update((images) => images.map((image) => (image.id === id ? { ...image, preview } : image)));
      };
      reader.readAsDataURL(file);
    }
  }

  /** Takes the first image of a paste; true when there was one. */
  pasted(items: DataTransferItemList | null | undefined): boolean {
    const item = Array.from(items ?? []).find((i) => i.kind === 'file' && i.type.startsWith('image/'));
    const file = item?.getAsFile();
    if (!file) return false;
    this.addImages([file]);
    return true;
  }

  /** Takes one file of any kind, unless it is too large. */
  chooseFile(file: File): void {
    if (file.size > MAX_FILE_BYTES) {
      console.warn('File exceeds 50MB limit');
      return;
    }
    this.file.set(file);
  }

  removeImage(id: number): void {
    this.images.update((images) => images.filter((image) => image.id !== id));
  }

  removeFile(): void {
    this.file.set(null);
  }

  /**
   * Uploads the pending file, or else the pending images, and sends them with the typed text.
   * The file goes first: images still pending go with the next send.
   */
  send(mentionedUserIds: readonly string[]): void {
    const room = this.state.current();
    if (!room || this.sending() || !this.hasPending()) return;
    this.sending.set(true);
    this.progress.set(null);
    this.error.set(null);
    const draft: Draft = { room, text: this.composer.text().trim(), reply: this.composer.replyTo(), mentionedUserIds };
    const file = this.file();
    if (file) this.sendFile(draft, file);
    else this.sendImages(draft, this.images());
  }

  /** Sends a video to the video host; the service makes the message and announces it. */
  uploadVideo(file: File): void {
    const room = this.state.current();
    if (!room || this.videoUploading()) return;
    this.videoUploading.set(true);
    this.videoProgress.set(null);
    this.error.set(null);
    const failed = (label: string, reason: unknown, text = VIDEO_FAILED_TEXT) => {
      console.error(label, reason);
      this.videoUploading.set(false);
      this.error.set(text);
    };
    room.videoUploadUrl().subscribe({
      next: (answer) => {
        if (!answer.success || !answer.uploadUrl) {
          return failed('Failed to get video upload URL:', answer.message, answer.message || VIDEO_FAILED_TEXT);
        }
        const messageId = answer.messageId;
        this.follow(this.videos.put(answer.uploadUrl, file), this.videoProgress, {
          done: () => {
            this.videoUploading.set(false);
            if (messageId && this.state.current() === room) this.state.watchVideo(messageId);
          },
          error: (error) => failed('Video upload error:', error),
        });
      },
      error: (error: unknown) =>
        failed('Failed to get video upload URL:', error, errorMessage(error, VIDEO_FAILED_TEXT)),
    });
  }

  private sendFile(draft: Draft, file: File): void {
    const { room } = draft;
    this.follow(room.uploadFile(file), this.progress, {
      done: (answer) => {
        if (!answer.success || !answer.fileUrl) {
          console.error('File upload failed:', answer.message);
          return this.end(answer.message || FILE_FAILED_TEXT);
        }
        if (this.file() === file) this.file.set(null);
        this.end(null);
        this.sendMessage(draft, {
          fileUrl: answer.fileUrl,
          fileName: answer.fileName ?? file.name,
          fileSize: answer.fileSize ?? file.size,
          fileContentType: answer.contentType ?? file.type,
        });
      },
      error: (error) => {
        console.error('File upload error:', error);
        this.end(errorMessage(error, FILE_FAILED_TEXT));
      },
    });
  }

  private sendImages(draft: Draft, images: readonly PendingImage[]): void {
    const { room } = draft;
    const uploads = images.map((image) => room.uploadImage(image.file));
    this.follow(uploadTogether(uploads), this.progress, {
      done: (answers) => {
        const uploaded = new Set(images.filter((_, i) => answers[i].success && answers[i].imageUrl).map((i) => i.id));
        const imageUrls = answers.flatMap((answer) => (answer.success && answer.imageUrl ? [answer.imageUrl] : []));
        // Images the service refused stay, so the user can try them again or remove them.
        this.images.update((pending) => pending.filter((image) => !uploaded.has(image.id)));
        const refused = answers.find((answer) => !answer.success || !answer.imageUrl);
        if (refused) console.error('Image upload failed:', refused.message);
        this.end(refused ? refused.message || IMAGE_FAILED_TEXT : null);
        if (imageUrls.length > 0) this.sendMessage(draft, { imageUrls });
      },
      error: (error) => {
        console.error('Image upload error:', error);
        this.end(errorMessage(error, IMAGE_FAILED_TEXT));
      },
    });
  }

  private sendMessage(draft: Draft, attachments: Omit<MessageWriteRequest, 'content'>): void {
    const { room, reply, mentionedUserIds } = draft;
    const request: MessageWriteRequest = {
      content: draft.text || EMPTY_CONTENT,
      ...attachments,
      ...(reply ? { replyToMessageId: reply.id } : {}),
      ...(mentionedUserIds.length > 0 ? { mentionedUserIds } : {}),
    };
    if (this.state.current() === room) {
      this.composer.setText('');
      this.composer.replyTo.set(null);
    }
    this.composer.sendPrepared(room, request, reply);
  }

  private follow<T>(
    upload: Observable<UploadEvent<T>>,
    progress: { set(value: number | null): void },
    handlers: { done: (body: T) => void; error: (error: unknown) => void },
  ): void {
    upload.subscribe({
      next: (event) => (event.kind === 'progress' ? progress.set(event.percent) : handlers.done(event.body)),
      error: handlers.error,
    });
  }

  private end(error: string | null): void {
    this.sending.set(false);
    this.progress.set(null);
    this.error.set(error);
  }

  private clear(): void {
    if (this.sending()) return;
    this.images.set([]);
    this.file.set(null);
    this.error.set(null);
  }
}
