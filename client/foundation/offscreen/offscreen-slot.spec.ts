import { Component, inject } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { OffscreenSlot } from './offscreen-slot';

/** Stands in for the browser's observers: the test says when the item comes and goes. */
class FakeIntersection {
  static last: FakeIntersection | null = null;
  constructor(
    readonly report: (entries: { isIntersecting: boolean }[]) => void,
    readonly options: IntersectionObserverInit,
  ) {
    FakeIntersection.last = this;
  }
  observe(): void {}
  disconnect(): void {}
}
class FakeResize {
  static last: FakeResize | null = null;
  constructor(readonly report: () => void) {
    FakeResize.last = this;
  }
  observe(): void {}
  disconnect(): void {}
}

@Component({
  selector: 'app-item',
  template: `@if (slot.near()) {
    <p>drawn</p>
  }`,
})
class Item {
  readonly slot = inject(OffscreenSlot);
}

@Component({
  imports: [OffscreenSlot, Item],
  template: `<div style="overflow-y: auto; height: 100px">
    <ul>
      <li appOffscreenSlot><app-item /></li>
    </ul>
  </div>`,
})
class Host {}

describe('OffscreenSlot', () => {
  beforeEach(() => {
    vi.stubGlobal('IntersectionObserver', FakeIntersection);
    vi.stubGlobal('ResizeObserver', FakeResize);
  });
  afterEach(() => vi.unstubAllGlobals());

  function setUp() {
    const fixture = TestBed.createComponent(Host);
    fixture.detectChanges();
    const item: HTMLElement = fixture.nativeElement.querySelector('li');
    vi.spyOn(item, 'getBoundingClientRect').mockReturnValue({ height: 240 } as DOMRect);
    return { fixture, item, see: (near: boolean) => FakeIntersection.last!.report([{ isIntersecting: near }]) };
  }

  it('watches from the list’s own scrolling box with a wide margin', () => {
    const { fixture } = setUp();
    expect(FakeIntersection.last!.options.root).toBe(fixture.nativeElement.querySelector('div'));
    expect(FakeIntersection.last!.options.rootMargin).toBe('2000px 0px');
  });

  it('drops the content far away, standing in with the measured height, and draws it again nearby', () => {
    const { fixture, item, see } = setUp();
    FakeResize.last!.report();
    see(false);
    fixture.detectChanges();
    expect(item.textContent).not.toContain('drawn');
    expect(item.style.height).toBe('240px');

    see(true);
    fixture.detectChanges();
    expect(item.textContent).toContain('drawn');
    expect(item.style.height).toBe('');
  });

  it('keeps an item that was never measured drawn, so it cannot collapse to nothing', () => {
    const { fixture, item, see } = setUp();
    see(false);
    fixture.detectChanges();
    expect(item.textContent).toContain('drawn');
  });
});
