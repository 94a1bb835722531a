import { signal } from '@angular/core';
import { Router } from '@angular/router';
import { Observable } from 'rxjs';
import { LoadOutcome } from './rules/load-outcome';
import { upgradeLink } from './rules/media-links';

/** How a page reads its one request: the answer's outcome, and a failure's. */
export interface LoadRules<A, T> {
  answer(answer: A): LoadOutcome<T>;
  failure(error: unknown): LoadOutcome<never>;
}

/**
 * The item a media page shows, with its loading and error state. Each load supersedes the one
 * before, so an answer for an item the user has already left never fills the page; a refusal
 * that offers an upgrade takes the user to the community's upgrade page.
 */
export class MediaLoad<T> {
  readonly item = signal<T | null>(null);
  readonly loading = signal(false);
  readonly error = signal<string | null>(null);
  private load = 0;

  constructor(private readonly router: Router) {}

  /** Clears the page and asks again; `request` null shows `missing` instead. */
  start<A>(community: string, request: Observable<A> | null, rules: LoadRules<A, T>, missing = ''): void {
    const load = ++this.load;
    this.item.set(null);
    this.error.set(request ? null : missing);
    this.loading.set(!!request);
    const settle = (outcome: LoadOutcome<T>) => {
      if (load !== this.load) return;
      this.loading.set(false);
      if (outcome.kind === 'shown') this.item.set(outcome.item);
      else if (outcome.kind === 'error') this.error.set(outcome.message);
      else void this.router.navigate(upgradeLink(community));
    };
    request?.subscribe({
      next: (answer) => settle(rules.answer(answer)),
      error: (failure: unknown) => settle(rules.failure(failure)),
    });
  }

  /** True while `load` is still the page's latest. */
  current(load: number): boolean {
    return load === this.load;
  }

  /** The number of the latest load. */
  get latest(): number {
    return this.load;
  }
}
