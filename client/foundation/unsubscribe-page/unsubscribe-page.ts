import { ChangeDetectionStrategy, Component, DestroyRef, inject, signal } from '@angular/core';
import { ActivatedRoute, RouterLink } from '@angular/router';
import { takeUntilDestroyed } from '@angular/core/rxjs-interop';
import { Observable } from 'rxjs';
import { ApiClient } from '../../api/api-client';
import { ApiResult, errorMessage } from '../../api/records/api-result';
import { queryParams } from '../../api/api-path';
import { Button } from '../controls/button/button';
import { MainLandmark } from '../controls/main-landmark';

/** Answer of the unsubscribe link check and of the unsubscribe itself. */
interface UnsubscribeResult extends ApiResult {
  readonly contentType?: string;
  readonly communityName?: string;
}

type UnsubscribeState = 'loading' | 'confirm' | 'success' | 'error';

/** Stops one kind of community e-mail from the e-mailed link. */
@Component({
  selector: 'app-unsubscribe',
  imports: [RouterLink, Button, MainLandmark],
  templateUrl: './unsubscribe-page.html',
  styleUrl: './unsubscribe-page.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'unsubscribe' },
})
export class UnsubscribePage {
  private readonly api = inject(ApiClient);
  private readonly destroyRef = inject(DestroyRef);

  protected readonly token = inject(ActivatedRoute).snapshot.queryParamMap.get('token') ?? '';
  protected readonly state = signal<UnsubscribeState>('loading');
  protected readonly contentType = signal('');
  protected readonly communityName = signal('');
  protected readonly errorMessage = signal('');
  protected readonly processing = signal(false);

  constructor() {
    if (!this.token) {
      this.showError('Invalid unsubscribe link. The link may be malformed or incomplete.');
      return;
    }
    this.call(this.api.get<UnsubscribeResult>(() => '/email/unsubscribe/validate', this.tokenQuery())).subscribe({
      next: (answer) => {
        if (!answer.success) return this.showError(answer.message || 'Invalid unsubscribe link.');
        this.keep(answer);
        this.state.set('confirm');
      },
      error: (error: unknown) => this.showError(errorMessage(error, 'Invalid or expired unsubscribe link.')),
    });
  }

  protected confirm(): void {
    if (this.processing()) return;
    this.processing.set(true);
    const fallback = 'Something went wrong. Please try again.';
    this.call(this.api.post<UnsubscribeResult>(() => '/email/unsubscribe', {}, this.tokenQuery())).subscribe({
      next: (answer) => {
        this.processing.set(false);
        if (!answer.success) return this.showError(answer.message || fallback);
        this.keep(answer);
        this.state.set('success');
      },
      error: (error: unknown) => {
        this.processing.set(false);
        this.showError(errorMessage(error, fallback));
      },
    });
  }

  private tokenQuery() {
    return { params: queryParams([['token', this.token]]) };
  }

  private call<T>(request: Observable<T>): Observable<T> {
    return request.pipe(takeUntilDestroyed(this.destroyRef));
  }

  private keep(answer: UnsubscribeResult): void {
    this.contentType.set(answer.contentType ?? '');
    this.communityName.set(answer.communityName ?? '');
  }

  private showError(message: string): void {
    this.errorMessage.set(message);
    this.state.set('error');
  }
}
