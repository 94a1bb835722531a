import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { ActivatedRoute } from '@angular/router';
import { Subscription, distinctUntilChanged, map } from 'rxjs';
import { ApiService } from '../../../api/api-service';
import { EmailPreferences } from '../../../api/records/account';
import { errorMessage } from '../../../api/records/api-result';

type PreferenceField = keyof EmailPreferences;

/** One e-mail kind the member can switch on or off. */
interface PreferenceOption {
  readonly field: PreferenceField;
  readonly label: string;
  readonly hint: string;
}

const OPTIONS: readonly PreferenceOption[] = [
  { field: 'postEmailsEnabled', label: 'Post Emails', hint: 'Receive an email when new posts are published' },
  { field: 'eventEmailsEnabled', label: 'Event Emails', hint: 'Receive an email when new events are announced' },
];

const LOAD_FAILED = 'Could not load your notification settings.';

/** The member's e-mail choices for one community. */
@Component({
  selector: 'app-community-preferences',
  templateUrl: './community-preferences-page.html',
  styleUrl: './community-preferences-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'community-preferences' },
})
export class CommunityPreferencesPage {
  private readonly api = inject(ApiService);

  protected readonly options = OPTIONS;
  protected readonly state = signal<'loading' | 'ready' | 'failed'>('loading');
  protected readonly loadError = signal('');
  protected readonly preferences = signal<EmailPreferences>({ postEmailsEnabled: false, eventEmailsEnabled: false });

  private communityId = '';
  private request: Subscription | null = null;

  constructor() {
    inject(ActivatedRoute)
      .paramMap.pipe(
        map((params) => params.get('id') ?? ''),
        distinctUntilChanged(),
        takeUntilDestroyed(),
      )
      .subscribe((communityId) => {
        this.communityId = communityId;
        this.load();
      });
    inject(DestroyRef).onDestroy(() => this.request?.unsubscribe());
  }

  protected load(): void {
    // The switches stay off limits until the stored choices are known: a flip sends both values,
    // and sending a guessed one would overwrite the member's real choice.
    this.request?.unsubscribe();
    this.state.set('loading');
    this.request = this.api.getEmailPreferences(this.communityId).subscribe({
      next: (answer) => {
        if (!answer.success) return this.fail(answer.message || LOAD_FAILED);
        this.preferences.set({
          postEmailsEnabled: answer.postEmailsEnabled ?? true,
          eventEmailsEnabled: answer.eventEmailsEnabled ?? true,
        });
        this.state.set('ready');
      },
      error: (error: unknown) => this.fail(errorMessage(error, LOAD_FAILED)),
    });
  }

  /** Flips a switch at once and saves; a failed save flips it back. */
  protected toggle(field: PreferenceField): void {
    if (this.state() !== 'ready') return;
    const previous = this.preferences()[field];
    this.preferences.update((values) => ({ ...values, [field]: !previous }));
    const flipBack = () => this.preferences.update((values) => ({ ...values, [field]: previous }));
    this.api.updateEmailPreferences(this.communityId, this.preferences()).subscribe({
      next: (answer) => {
        if (!answer.success) flipBack();
      },
      error: flipBack,
    });
  }

  private fail(message: string): void {
    this.loadError.set(message);
    this.state.set('failed');
  }
}
