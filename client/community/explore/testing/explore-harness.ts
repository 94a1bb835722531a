import { Component, Type, signal } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Router, provideRouter } from '@angular/router';
import { Community } from '../../../api/records/community';
import { provideApi } from '../../../foundation/http/provide-api';
import { settings } from '../../../foundation/settings/settings';
import { CommunityEntry, HOME_ENTRY, toEntry } from '../../shell/shell-entries';
import { ShellState } from '../../shell/shell-state';

@Component({ template: '' })
class EmptyPage {}

/** The part of the shell these pages use: the rail's communities and their reload. */
export class FakeShell {
  readonly communities = signal<readonly CommunityEntry[]>([HOME_ENTRY]);
  reloads = 0;
  fetchMyCommunities(): void {
    this.reloads++;
  }
  memberOf(...communities: Community[]): void {
    this.communities.set([HOME_ENTRY, ...communities.map(toEntry)]);
  }
}

/** A discovery page under test with a fake backend and shell. */
export class ExploreHarness<T> {
  readonly fixture: ComponentFixture<T>;
  readonly backend = TestBed.inject(HttpTestingController);
  readonly router = TestBed.inject(Router);

  private constructor(page: Type<T>) {
    this.fixture = TestBed.createComponent(page);
  }

  static async open<T>(page: Type<T>, shell = new FakeShell()): Promise<ExploreHarness<T>> {
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([{ path: '**', component: EmptyPage }]),
        { provide: ShellState, useValue: shell },
      ],
    });
    const harness = new ExploreHarness(page);
    await harness.settle();
    return harness;
  }

  get root(): HTMLElement {
    return this.fixture.nativeElement as HTMLElement;
  }

  /** Answers the one open request to `path` (under the API) and lets the page update. */
  async answer(method: string, path: string, body: object, status = 200): Promise<void> {
    const request = this.backend.expectOne({ method, url: settings.apiUrl + path });
    if (status === 200) request.flush(body);
    else request.flush(body, { status, statusText: 'Failed' });
    await this.settle();
  }

  texts(selector: string, within: ParentNode = this.root): string[] {
    return [...within.querySelectorAll(selector)].map((e) => e.textContent!.trim());
  }

  async click(element: Element | null): Promise<void> {
    (element as HTMLElement).click();
    await this.settle();
  }

  async settle(): Promise<void> {
    this.fixture.detectChanges();
    await this.fixture.whenStable();
  }
}

/** A community summary with the fields the cards read. */
export function community(id: string, name: string, extra: Partial<Community> = {}): Community {
  return { id, name, memberCount: 30, ...extra };
}

/** A GUID-shaped id, as the service hands them out. */
export const gid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;
