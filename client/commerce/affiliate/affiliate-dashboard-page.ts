import { ApiService } from '../../api/api-service';
import { ChangeDetectionStrategy, Component, computed, effect, inject, input, signal, untracked } from '@angular/core';
import { ApiResult, errorMessage } from '../../api/records/api-result';
import { Badge, BadgeTone } from '../../foundation/controls/badge/badge';
import { Button } from '../../foundation/controls/button/button';
import { ErrorMessage } from '../../foundation/controls/error-message/error-message';
import { AffiliateStats, Commission } from '../../api/records/commerce';
import { shortDate } from '../../community/posts/post-dates';
import { money } from '../plans/price-text';
import { NOT_AVAILABLE, PROGRAM_FAILED, commissionTone, linkRefusal, payoutAmountValid } from './affiliate-rules';
import { CopyNotice } from '../../foundation/clipboard/copy-notice';

export const PAYOUT_SENT = 'Payout request submitted successfully!';
export const PAYOUT_FAILED = 'Failed to request payout';

/** A member's referral link, earnings and commissions in one community, with payout requests. */
@Component({
  selector: 'app-affiliate-dashboard',
  imports: [Badge, Button, ErrorMessage],
  templateUrl: './affiliate-dashboard-page.html',
  styleUrl: './affiliate-dashboard-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'affiliate-dashboard' },
})
export class AffiliateDashboardPage {
  private readonly api = inject(ApiService);

  /** The community's id, from the route. */
  readonly id = input('');

  protected readonly loading = signal(false);
  protected readonly unavailable = signal(false);
  protected readonly error = signal('');
  protected readonly link = signal('');
  protected readonly code = signal('');
  protected readonly stats = signal<AffiliateStats | null>(null);
  protected readonly commissions = signal<readonly Commission[]>([]);
  private readonly notice = new CopyNotice();
  protected readonly copied = this.notice.copied;
  protected readonly formOpen = signal(false);
  protected readonly amount = signal<number | null>(null);
  protected readonly sending = signal(false);
  protected readonly payoutMessage = signal('');
  protected readonly payoutSent = signal(false);
  private visit = 0;

  protected readonly available = computed(() => this.stats()?.availableEarnings ?? 0);
  protected readonly canSubmit = computed(() => !this.sending() && payoutAmountValid(this.amount(), this.available()));
  protected readonly money = (amount: number | null | undefined) => money(amount, false);
  protected readonly shortDate = shortDate;

  constructor() {
    effect(() => {
      const id = this.id();
      untracked(() => this.load(id));
    });
  }

  protected toneOf(status: string): { tone: BadgeTone; warning: boolean } {
    const tone = commissionTone(status);
    return tone === 'warning' ? { tone: 'neutral', warning: true } : { tone, warning: false };
  }

  protected copy(): void {
    void this.notice.copy(this.link());
  }

  protected openForm(): void {
    if (this.available() <= 0) return;
    this.amount.set(this.available());
    this.payoutMessage.set('');
    this.formOpen.set(true);
  }

  protected closeForm(): void {
    this.formOpen.set(false);
    this.payoutMessage.set('');
  }

  protected setAmount(text: string): void {
    this.amount.set(text.trim() === '' ? null : Number(text));
  }

  protected submit(event: Event): void {
    event.preventDefault();
    const amount = this.amount();
    if (!this.canSubmit() || amount === null) return;
    const visit = this.visit;
    this.sending.set(true);
    this.payoutMessage.set('');
    this.api.requestAffiliatePayout(this.id(), amount).subscribe({
      next: (answer: ApiResult) => {
        if (visit !== this.visit) return;
        this.sending.set(false);
        if (!answer.success) return this.payoutFailed(answer.message || PAYOUT_FAILED);
        this.formOpen.set(false);
        this.load(this.id());
        this.payoutSent.set(true);
        this.payoutMessage.set(PAYOUT_SENT);
      },
      error: (error: unknown) => {
        if (visit !== this.visit) return;
        this.sending.set(false);
        this.payoutFailed(errorMessage(error, PAYOUT_FAILED));
      },
    });
  }

  private payoutFailed(message: string): void {
    this.payoutSent.set(false);
    this.payoutMessage.set(message);
  }

  private load(id: string): void {
    const visit = ++this.visit;
    this.unavailable.set(false);
    this.error.set('');
    this.stats.set(null);
    this.commissions.set([]);
    this.loading.set(!!id);
    if (!id) return;
    const current = () => visit === this.visit;
    this.api.getMyReferralLink(id).subscribe({
      next: (answer) => {
        if (!current()) return;
        if (!answer.success) {
          this.loading.set(false);
          const refusal = linkRefusal(answer);
          if (refusal === NOT_AVAILABLE) this.unavailable.set(true);
          else this.error.set(refusal);
          return;
        }
        this.link.set(answer.referralLink ?? '');
        this.code.set(answer.referralCode ?? '');
        this.loadFigures(id, current);
      },
      error: () => {
        if (!current()) return;
        this.loading.set(false);
        this.error.set(PROGRAM_FAILED);
      },
    });
  }

  private loadFigures(id: string, current: () => boolean): void {
    this.api.getMyAffiliateStats(id).subscribe({
      next: (answer) => {
        if (!current()) return;
        this.loading.set(false);
        if (answer.success && answer.stats) this.stats.set(answer.stats);
      },
      error: () => {
        if (current()) this.loading.set(false);
      },
    });
    this.api.getMyCommissions(id).subscribe({
      next: (answer) => {
        if (current() && answer.success) this.commissions.set(answer.commissions ?? []);
      },
      // The history stays empty; the rest of the page is still of use.
      error: () => undefined,
    });
  }
}
