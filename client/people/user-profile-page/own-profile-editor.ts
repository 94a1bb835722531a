import { Injectable, inject, signal } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiService } from '../../api/api-service';
import { ProfileImageResult, ProfileResult, ProfileUpdateRequest, User } from '../../api/records/account';
import { AuthService } from '../../foundation/session/auth-service';
import { DEFAULT_PROFILE_COLOR } from '../../foundation/session/user';
import { PictureKind, pictureProblem } from '../account-rules';
import { ProfileFormField, addressProblem, profileChanges } from '../profile-fields';
import { UserProfileState } from './user-profile-state';

/** The details the profile page edits in place, in the order of its form. */
export const DETAIL_FIELDS = ['location', 'website', 'twitterHandle', 'gitHubHandle', 'linkedInUrl'] as const;
export type DetailField = (typeof DETAIL_FIELDS)[number];
type Details = Record<DetailField, string>;

/** The cover colours offered, in order. */
export const COVER_COLORS: readonly string[] = [
  '#5865f2',
  '#ed4245',
  '#57f287',
  '#fee75c',
  '#eb459e',
  '#3498db',
  '#e67e22',
  '#9b59b6',
  '#1abc9c',
  '#e74c3c',
  '#2ecc71',
  '#f39c12',
];

/**
 * Editing one's own profile in place: cover, colour, avatar, bio and details. Each editor sends
 * only what it changed; what the service confirms goes into the page and the stored user.
 * Failures are written into the page's error line.
 */
@Injectable()
export class OwnProfileEditor {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  private readonly page = inject(UserProfileState);

  readonly colorOpen = signal(false);
  /** The colour being tried; shown on the page while the picker is open. */
  readonly colorDraft = signal(DEFAULT_PROFILE_COLOR);
  readonly bioOpen = signal(false);
  readonly bioDraft = signal('');
  readonly bioSaving = signal(false);
  readonly detailsOpen = signal(false);
  readonly details = signal<Details>(this.currentDetails());
  readonly detailsSaving = signal(false);
  readonly uploading = signal<PictureKind | null>(null);

  openColor(): void {
    this.colorDraft.set(this.page.profile()?.profileColor || DEFAULT_PROFILE_COLOR);
    this.colorOpen.set(true);
  }

  applyColor(): void {
    const color = this.colorDraft();
    this.colorOpen.set(false);
    this.save({ profileColor: color }, 'Failed to save profile color', {
      saved: () => this.page.patch({ profileColor: color }),
    });
  }

  openBio(): void {
    this.bioDraft.set(this.page.profile()?.bio ?? '');
    this.bioOpen.set(true);
  }

  saveBio(): void {
    if (this.bioSaving()) return;
    const bio = this.bioDraft().trim();
    this.bioSaving.set(true);
    this.save(profileChanges({ bio: this.page.profile()?.bio ?? '' }, { bio }, ['bio']), 'Failed to save bio', {
      saved: () => this.page.patch({ bio: bio || null }),
      settled: (failedToArrive) => {
        this.bioSaving.set(false);
        // Only a request that never got an answer keeps the editor open for another try.
        if (!failedToArrive) this.bioOpen.set(false);
      },
    });
  }

  openDetails(): void {
    this.details.set(this.currentDetails());
    this.detailsOpen.set(true);
  }

  setDetail(field: DetailField, value: string): void {
    this.details.update((details) => ({ ...details, [field]: value }));
  }

  saveDetails(): void {
    if (this.detailsSaving()) return;
    const details = this.details();
    const problem = DETAIL_FIELDS.map((field) => addressProblem(field, details[field])).find(Boolean);
    if (problem) {
      this.page.error.set(problem);
      return;
    }
    const changes = profileChanges(this.currentDetails(), details, DETAIL_FIELDS as readonly ProfileFormField[]);
    this.detailsSaving.set(true);
    this.save(changes, 'Failed to save details', {
      saved: () =>
        this.page.patch(
          Object.fromEntries(DETAIL_FIELDS.map((field) => [field, details[field].trim() || null])) as Partial<Details>,
        ),
      settled: (failedToArrive) => {
        this.detailsSaving.set(false);
        if (!failedToArrive) this.detailsOpen.set(false);
      },
    });
  }

  upload(kind: PictureKind, event: Event): void {
    const field = event.target as HTMLInputElement;
    const file = field.files?.[0];
    field.value = '';
    if (!file || this.uploading()) return;
    const problem = pictureProblem(file, kind);
    if (problem) {
      this.page.error.set(problem);
      return;
    }
    const key = kind === 'avatar' ? 'profileImageUrl' : 'heroImageUrl';
    const request: Observable<ProfileImageResult> =
      kind === 'avatar' ? this.api.uploadProfileImage(file) : this.api.uploadHeroImage(file);
    this.uploading.set(kind);
    request.subscribe({
      next: (answer) => {
        this.uploading.set(null);
        if (!answer.success || !answer.url) return;
        this.page.patch({ [key]: answer.url });
        const user = this.auth.user();
        if (user) this.auth.updateUser({ ...user, [key]: answer.url });
      },
      error: () => this.uploading.set(null),
    });
  }

  private currentDetails(): Details {
    const profile = this.page.profile();
    return Object.fromEntries(DETAIL_FIELDS.map((field) => [field, profile?.[field] ?? ''])) as Details;
  }

  private save(
    changes: ProfileUpdateRequest,
    failed: string,
    then: { saved: () => void; settled?: (failedToArrive: boolean) => void },
  ): void {
    this.page.error.set(null);
    this.api.updateProfile(changes).subscribe({
      next: (answer: ProfileResult) => {
        then.settled?.(false);
        if (!answer.success) {
          this.page.error.set(answer.message || failed);
          return;
        }
        then.saved();
        if (answer.user) this.auth.updateUser(answer.user as User);
      },
      error: () => {
        then.settled?.(true);
        this.page.error.set(failed);
      },
    });
  }
}
