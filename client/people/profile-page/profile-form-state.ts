import { DestroyRef, Injectable, inject, signal } from '@angular/core';
import { ApiService } from '../../api/api-service';
import { User } from '../../api/records/account';
import { errorMessage } from '../../api/records/api-result';
import { AuthService } from '../../foundation/session/auth-service';
import {
  ProfileForm,
  ProfileFormField,
  formFromUser,
  profileChanges,
  profileProblem,
  rebaseForm,
} from '../profile-fields';
import { UsernameCheck } from './username-check';

/** How long a confirmation stays on screen. */
export const SAVED_NOTICE_MS = 3000;

const SAVE_FAILED = 'Failed to update profile';

/**
 * The profile form of the account page. It remembers what it was loaded with, so a save sends
 * only what the user changed, and fresher data from the service fills only untouched fields.
 */
@Injectable()
export class ProfileFormState {
  private readonly api = inject(ApiService);
  private readonly auth = inject(AuthService);
  readonly username = inject(UsernameCheck);
  private noticeTimer: ReturnType<typeof setTimeout> | null = null;
  private loaded: ProfileForm;

  readonly form = signal<ProfileForm>(formFromUser(this.auth.user() ?? { id: '', email: '' }));
  readonly email = this.auth.user()?.email ?? '';
  readonly saving = signal(false);
  readonly success = signal<string | null>(null);
  readonly error = signal<string | null>(null);

  constructor() {
    this.loaded = this.form();
    inject(DestroyRef).onDestroy(() => {
      if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    });
  }

  /** Asks the service for the current profile and takes it in. */
  refresh(): void {
    this.api.getProfile().subscribe({
      next: (answer) => {
        if (answer.success && answer.user) this.adopt(answer.user, false);
      },
      error: (error: unknown) => console.warn('[Profile] the profile was not loaded:', error),
    });
  }

  /** Records what the user typed into a field. */
  set(field: ProfileFormField, value: string): void {
    this.form.update((form) => ({ ...form, [field]: value }));
    if (field === 'username') this.username.typed(value);
  }

  save(): void {
    if (this.saving()) return;
    const form = this.form();
    const problem = profileProblem(form, this.username.available() === false);
    this.error.set(problem);
    this.success.set(null);
    if (problem) return;
    this.saving.set(true);
    this.api.updateProfile(profileChanges(this.loaded, form)).subscribe({
      next: (answer) => {
        this.saving.set(false);
        if (!answer.success || !answer.user) {
          this.error.set(answer.message || SAVE_FAILED);
          return;
        }
        this.adopt(answer.user, true);
        this.username.reset();
        this.notify('Profile updated successfully!');
      },
      error: (error: unknown) => {
        this.saving.set(false);
        this.error.set(errorMessage(error, SAVE_FAILED));
      },
    });
  }

  /** Shows a confirmation for a while. */
  notify(text: string): void {
    if (this.noticeTimer !== null) clearTimeout(this.noticeTimer);
    this.success.set(text);
    this.noticeTimer = setTimeout(() => {
      this.noticeTimer = null;
      this.success.set(null);
    }, SAVED_NOTICE_MS);
  }

  /**
   * Takes in the user as the service has it. After a save the form shows exactly that; after a
   * load, fields being edited keep what was typed.
   */
  private adopt(user: User, saved: boolean): void {
    const fresh = formFromUser(user);
    this.form.set(saved ? fresh : rebaseForm(this.loaded, this.form(), fresh));
    this.loaded = fresh;
    this.auth.updateUser(user);
  }
}
