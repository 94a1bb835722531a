import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { INFINITE_SCROLL_MARGIN_PX, InfiniteScrollDirective } from './infinite-scroll';

/** A stand-in observer that the test drives: it records what it watches and reports crossings. */
class FakeObserver {
  static all: FakeObserver[] = [];
  readonly watched: Element[] = [];
  disconnected = false;

  constructor(
    private readonly callback: IntersectionObserverCallback,
    readonly options: IntersectionObserverInit,
  ) {
    FakeObserver.all.push(this);
  }

  observe(target: Element): void {
    this.watched.push(target);
  }

  disconnect(): void {
    this.disconnected = true;
  }

  report(...intersecting: boolean[]): void {
    const entries = intersecting.map((isIntersecting) => ({ isIntersecting }) as IntersectionObserverEntry);
    this.callback(entries, this as unknown as IntersectionObserver);
  }
}

@Component({
  imports: [InfiniteScrollDirective],
  template: `@if (shown()) {
    <div class="sentinel" (appInfiniteScroll)="fired = fired + 1"></div>
  }`,
})
class Host {
  readonly shown = signal(true);
  fired = 0;
}

describe('InfiniteScrollDirective', () => {
  beforeEach(() => {
    FakeObserver.all = [];
    vi.stubGlobal('IntersectionObserver', FakeObserver);
  });
  afterEach(() => vi.unstubAllGlobals());

  function render() {
    const fixture = TestBed.createComponent(Host);
    fixture.detectChanges();
    return fixture;
  }

  it('watches its own element with the margin below the visible area', () => {
    const fixture = render();
    const [observer] = FakeObserver.all;
    expect(FakeObserver.all).toHaveLength(1);
    expect(observer.watched).toEqual([fixture.nativeElement.querySelector('.sentinel')]);
    expect(observer.options.rootMargin).toBe(`0px 0px ${INFINITE_SCROLL_MARGIN_PX}px 0px`);
  });

  it.each([
    ['entering the margin', [true], 1],
    ['one of several entries entering', [false, true], 1],
    ['leaving', [false], 0],
  ])('fires on %s', (_case, crossings, fired) => {
    const fixture = render();
    FakeObserver.all[0].report(...crossings);
    expect(fixture.componentInstance.fired).toBe(fired);
  });

  it('stops watching when the sentinel is removed', () => {
    const fixture = render();
    fixture.componentInstance.shown.set(false);
    fixture.detectChanges();
    expect(FakeObserver.all[0].disconnected).toBe(true);
  });

  it('stays silent where the browser has no observer', () => {
    vi.stubGlobal('IntersectionObserver', undefined);
    const fixture = render();
    expect(fixture.componentInstance.fired).toBe(0);
    expect(FakeObserver.all).toHaveLength(0);
  });
});
