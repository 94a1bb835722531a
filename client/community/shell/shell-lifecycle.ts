import { DestroyRef, Injectable, inject } from '@angular/core';
import { NavigationEnd, Router } from '@angular/router';
import { filter } from 'rxjs';
import { ShellState } from './shell-state';

/** Entering and leaving the shell: what starts with it and what it tears down. */
@Injectable()
export class ShellLifecycle {
  private readonly shell = inject(ShellState);
  private readonly router = inject(Router);
  private readonly destroyRef = inject(DestroyRef);

  /** Runs the shell's start-up. */
  start(): void {
    this.shell.restoreSectionStates();
    this.shell.onNavigationEnd(this.router.url);
    const navigation = this.router.events
      .pipe(filter((event): event is NavigationEnd => event instanceof NavigationEnd))
      .subscribe((event) => this.shell.onNavigationEnd(event.urlAfterRedirects));
    this.shell.fetchMyCommunities();
    this.destroyRef.onDestroy(() => {
      navigation.unsubscribe();
      this.shell.teardown();
    });
  }
}
