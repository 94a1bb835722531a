import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { provideRouter } from '@angular/router';
import { stored } from '../room-messages/testing';
import { MessageItem, TOOLBAR_HIDE_MS, TOUCH_HOLD_MS } from './message-item';

@Component({
  imports: [MessageItem],
  template: `<app-message-item [message]="message" [pickerOpen]="pickerOpen()" />`,
})
class Host {
  readonly message = stored('a', 1);
  readonly pickerOpen = signal(false);
}

describe('MessageItem toolbar', () => {
  afterEach(() => vi.useRealTimers());

  async function open() {
    TestBed.configureTestingModule({ providers: [provideRouter([])] });
    const fixture = TestBed.createComponent(Host);
    await fixture.whenStable();
    vi.useFakeTimers();
    const item = fixture.nativeElement.querySelector('app-message-item') as HTMLElement;
    const shown = async () => {
      fixture.detectChanges();
      return item.classList.contains('actions-shown');
    };
    return { fixture, item, shown };
  }

  it('stays a moment after the pointer leaves, and as long as the emoji picker is open', async () => {
    const { fixture, item, shown } = await open();
    item.dispatchEvent(new MouseEvent('mouseenter'));
    expect(await shown()).toBe(true);
    item.dispatchEvent(new MouseEvent('mouseleave'));
    vi.advanceTimersByTime(TOOLBAR_HIDE_MS - 1);
    expect(await shown()).toBe(true);
    item.dispatchEvent(new MouseEvent('mouseenter'));
    item.dispatchEvent(new MouseEvent('mouseleave'));
    fixture.componentInstance.pickerOpen.set(true);
    vi.advanceTimersByTime(TOOLBAR_HIDE_MS);
    expect(await shown()).toBe(true);
    fixture.componentInstance.pickerOpen.set(false);
    expect(await shown()).toBe(false);
  });

  it.each([
    ['held long enough', TOUCH_HOLD_MS, null, true],
    ['lifted early', TOUCH_HOLD_MS - 1, 'touchend', false],
    ['moved early', TOUCH_HOLD_MS - 1, 'touchmove', false],
  ])('shows for a touch %s', async (_case, heldMs, early, expected) => {
    const { item, shown } = await open();
    item.dispatchEvent(new Event('touchstart'));
    vi.advanceTimersByTime(heldMs);
    if (early) item.dispatchEvent(new Event(early));
    vi.advanceTimersByTime(TOUCH_HOLD_MS);
    expect(await shown()).toBe(expected);
  });
});
