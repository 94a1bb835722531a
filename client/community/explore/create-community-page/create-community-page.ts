import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { Router } from '@angular/router';
import { ApiService } from '../../../api/api-service';
import { errorMessage } from '../../../api/records/api-result';
import { ShellState } from '../../shell/shell-state';
import {
  COMMUNITY_TYPES,
  CommunityDraft,
  DraftErrors,
  DraftField,
  descriptionProgress,
  draftErrors,
} from './create-community-rules';

const REFUSED = 'Something went wrong. Please try again.';
const FAILED = 'Failed to create community. Please try again.';
/** How long the success overlay stays before the new community's dashboard opens. */
export const SUCCESS_PAUSE_MS = 2000;

/** Earnings a creator might see, for the introduction. */
const EARNINGS = [
  { members: 100, price: 10 },
  { members: 500, price: 15 },
  { members: 2000, price: 20 },
].map((e) => ({ ...e, monthly: (e.members * e.price).toLocaleString('en-US') }));

const BENEFITS = [
  { icon: '💬', title: 'Chat rooms', text: 'Live conversations with your members, in rooms you arrange.' },
  { icon: '📝', title: 'Posts', text: 'Share updates, lessons and news in one feed.' },
  { icon: '🎓', title: 'Courses', text: 'Teach what you know, lesson by lesson.' },
  { icon: '📅', title: 'Events', text: 'Gather your members at a set time.' },
  { icon: '💳', title: 'Memberships', text: 'Offer free and paid plans and get paid each month.' },
  { icon: '📊', title: 'Insights', text: 'See how your community grows.' },
];

/** The form that creates a community owned by the user. */
@Component({
  selector: 'app-create-community',
  templateUrl: './create-community-page.html',
  styleUrl: './create-community-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'create-community' },
})
export class CreateCommunityPage {
  private readonly api = inject(ApiService);
  private readonly router = inject(Router);
  private readonly shell = inject(ShellState);

  protected readonly types = COMMUNITY_TYPES;
  protected readonly earnings = EARNINGS;
  protected readonly benefits = BENEFITS;

  protected readonly draft = signal<CommunityDraft>({ name: '', description: '', category: '', agreed: false });
  protected readonly errors = signal<DraftErrors>({});
  protected readonly failure = signal<string | null>(null);
  protected readonly sending = signal(false);
  protected readonly created = signal(false);
  protected readonly progress = computed(() => descriptionProgress(this.draft().description));

  private timer: ReturnType<typeof setTimeout> | undefined;

  constructor() {
    inject(DestroyRef).onDestroy(() => clearTimeout(this.timer));
  }

  protected change<K extends DraftField>(field: K, value: CommunityDraft[K]): void {
    this.draft.update((draft) => ({ ...draft, [field]: value }));
    // Only the field being corrected loses its error; the others still say what is missing.
    this.errors.update(({ [field]: _dropped, ...rest }) => rest);
  }

  protected text(event: Event): string {
    return (event.target as HTMLInputElement).value;
  }

  protected checked(event: Event): boolean {
    return (event.target as HTMLInputElement).checked;
  }

  protected submit(event: Event): void {
    event.preventDefault();
    if (this.sending()) return;
    const draft = this.draft();
    const errors = draftErrors(draft);
    this.errors.set(errors);
    if (Object.keys(errors).length) return;
    this.failure.set(null);
    this.sending.set(true);
    this.api
      .createCommunity({ name: draft.name.trim(), description: draft.description.trim(), category: draft.category })
      .subscribe({
        next: (answer) => {
          this.sending.set(false);
          if (!answer.success) return this.failure.set(answer.message || REFUSED);
          this.succeed();
        },
        error: (error: unknown) => {
          this.sending.set(false);
          this.failure.set(errorMessage(error, FAILED));
        },
      });
  }

  private succeed(): void {
    this.created.set(true);
    // The rail and the admin area learn of the new community, which becomes the one administered.
    this.shell.fetchMyCommunities(true);
    this.timer = setTimeout(() => void this.router.navigateByUrl('/app/admin/dashboard'), SUCCESS_PAUSE_MS);
  }
}
