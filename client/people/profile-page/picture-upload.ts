import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, inject, input, output, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { ProfileImageResult } from '../../api/records/account';
import { errorMessage } from '../../api/records/api-result';
import { AuthService } from '../../foundation/session/auth-service';
import { imageSrc } from '../../realtime/chat-room/message-rules/safe-addresses';
import { PICTURE_TYPES, PictureKind, pictureProblem } from '../account-rules';

interface PictureSpec {
  readonly field: 'profileImageUrl' | 'heroImageUrl';
  readonly failed: string;
  readonly done: string;
  readonly send: (api: ApiService, file: File) => Observable<ProfileImageResult>;
}

const SPECS: Readonly<Record<PictureKind, PictureSpec>> = {
  avatar: {
    field: 'profileImageUrl',
    failed: 'Failed to upload image',
    done: 'Profile picture updated successfully!',
    send: (api, file) => api.uploadProfileImage(file),
  },
  cover: {
    field: 'heroImageUrl',
    failed: 'Failed to upload hero image',
    done: 'Cover image updated successfully!',
    send: (api, file) => api.uploadHeroImage(file),
  },
};

let nextId = 0;

/**
 * Choosing, previewing and uploading the avatar or the cover. A chosen file waits for "Upload";
 * the stored user takes the new address as soon as the service confirms it.
 */
@Component({
  selector: 'app-picture-upload',
  imports: [NgTemplateOutlet],
  templateUrl: './picture-upload.html',
  styleUrls: ['../people-controls.css', './profile-sections.css', './picture-upload.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class PictureUpload {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);

  readonly kind = input.required<PictureKind>();
  readonly initials = input('?');
  readonly color = input('#5865f2');
  /** The upload went through; carries the confirmation to show. */
  readonly uploaded = output<string>();

  protected readonly id = `picture-${++nextId}`;
  protected readonly types = PICTURE_TYPES.join(',');
  protected readonly file = signal<File | null>(null);
  protected readonly preview = signal<string | null>(null);
  protected readonly uploading = signal(false);
  protected readonly error = signal<string | null>(null);
  protected readonly coverBackground = computed(() => `linear-gradient(135deg, ${this.color()}, #1a1a2e)`);
  protected readonly current = computed(() => imageSrc(this.auth.user()?.[SPECS[this.kind()].field]));

  protected choose(event: Event): void {
    const field = event.target as HTMLInputElement;
    const file = field.files?.[0] ?? null;
    field.value = '';
    this.error.set(null);
    if (!file) return;
    const problem = pictureProblem(file, this.kind());
    if (problem) {
      this.error.set(problem);
      return;
    }
    this.file.set(file);
    const reader = new FileReader();
    reader.onload = () => {
      if (this.file() === file) this.preview.set(typeof reader.result === 'string' ? reader.result : null);
    };
    reader.readAsDataURL(file);
  }

  protected cancel(): void {
    this.file.set(null);
    this.preview.set(null);
  }

  protected upload(): void {
    const file = this.file();
    if (!file || this.uploading()) return;
    const spec = SPECS[this.kind()];
    this.uploading.set(true);
    this.error.set(null);
    spec.send(this.api, file).subscribe({
      next: (answer) => {
        this.uploading.set(false);
        if (!answer.success || !answer.url) {
          this.error.set(answer.message || spec.failed);
          return;
        }
        const user = this.auth.user();
        if (user) this.auth.updateUser({ ...user, [spec.field]: answer.url });
        this.cancel();
        this.uploaded.emit(spec.done);
      },
      error: (error: unknown) => {
        this.uploading.set(false);
        this.error.set(errorMessage(error, spec.failed));
      },
    });
  }
}
