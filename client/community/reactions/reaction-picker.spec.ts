import { Component, signal } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { ReactionCount } from '../../api/records/post';
import { HOVER_OPEN_MS, LEAVE_GRACE_MS, TOUCH_HOLD_MS } from './picker-rules';
import { ReactionPicker } from './reaction-picker';

@Component({
  imports: [ReactionPicker],
  template: `
    <p id="outside">Elsewhere</p>
    <app-reaction-picker
      [reactions]="reactions()"
      [myReaction]="mine()"
      [disabled]="disabled()"
      (react)="events.push($event)"
      (unreact)="events.push('unreact')"
    />
  `,
})
class Host {
  readonly reactions = signal<ReactionCount[]>([]);
  readonly mine = signal<string | null>(null);
  readonly disabled = signal(false);
  readonly events: string[] = [];
}

function render(mine: string | null = null, disabled = false) {
  const fixture: ComponentFixture<Host> = TestBed.createComponent(Host);
  fixture.componentInstance.mine.set(mine);
  fixture.componentInstance.disabled.set(disabled);
  document.body.appendChild(fixture.nativeElement);
  fixture.detectChanges();
  const element = fixture.nativeElement as HTMLElement;
  const main = element.querySelector<HTMLButtonElement>('.main')!;
  const more = element.querySelector<HTMLButtonElement>('.more')!;
  const row = () => element.querySelector<HTMLElement>('[role="menu"]');
  const option = (label: string) =>
    element.querySelector<HTMLButtonElement>(`[role="menuitemradio"][aria-label="${label}"]`)!;
  const fire = (target: Element, type: string, init: EventInit = {}) => {
    const event = new Event(type, { bubbles: true, cancelable: true, ...init });
    target.dispatchEvent(event);
    fixture.detectChanges();
    return event;
  };
  const key = (target: Element, name: string) => {
    target.dispatchEvent(new KeyboardEvent('keydown', { key: name, bubbles: true, cancelable: true }));
    fixture.detectChanges();
  };
  const wait = (ms: number) => {
    vi.advanceTimersByTime(ms);
    fixture.detectChanges();
  };
  return { fixture, element, main, more, row, option, fire, key, wait, events: fixture.componentInstance.events };
}

describe('ReactionPicker', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    document.body.innerHTML = '';
  });

  it.each<[string | null, string, string, string]>([
    [null, '♡ Like', 'false', 'ThumbsUp'],
    ['Laugh', '😂 Laugh', 'true', 'unreact'],
    ['Party', '👍 Like', 'true', 'unreact'],
  ])('holding %s: the button reads "%s" (pressed %s) and a plain click sends %s', (mine, text, pressed, sent) => {
    const picker = render(mine);
    expect([...picker.main.querySelectorAll('.icon, .label')].map((node) => node.textContent).join(' ')).toBe(text);
    expect(picker.main.getAttribute('aria-pressed')).toBe(pressed);
    picker.more.click();
    picker.fixture.detectChanges();
    picker.main.click();
    picker.fixture.detectChanges();
    expect(picker.row()).toBeNull();
    expect(picker.events).toEqual([sent]);
  });

  it.each<[string | null, string, string]>([
    [null, 'Wow', 'Wow'],
    ['Heart', 'Sad', 'Sad'],
    ['Heart', 'Love', 'unreact'],
  ])('holding %s, choosing %s sends %s and closes the row', (mine, label, sent) => {
    const picker = render(mine);
    picker.more.click();
    picker.fixture.detectChanges();
    picker.option(label).click();
    picker.fixture.detectChanges();
    expect(picker.events).toEqual([sent]);
    expect(picker.row()).toBeNull();
  });

  it('opens on a resting pointer, keeps the row while the pointer crosses to it and closes when it leaves', () => {
    const picker = render();
    picker.fire(picker.main, 'mouseenter');
    picker.wait(HOVER_OPEN_MS - 1);
    expect(picker.row()).toBeNull();
    picker.wait(1);
    expect(picker.row()).not.toBeNull();

    picker.fire(picker.main, 'mouseleave');
    picker.wait(LEAVE_GRACE_MS - 1);
    picker.fire(picker.row()!, 'mouseenter');
    picker.wait(LEAVE_GRACE_MS);
    expect(picker.row()).not.toBeNull();
    picker.fire(picker.row()!, 'mouseleave');
    expect(picker.row()).toBeNull();

    picker.fire(picker.main, 'mouseenter');
    picker.wait(HOVER_OPEN_MS);
    picker.fire(picker.main, 'mouseleave');
    picker.wait(LEAVE_GRACE_MS);
    expect(picker.row()).toBeNull();
    expect(picker.events).toEqual([]);
  });

  it('opens on a held touch without also liking, and a short tap opens nothing', () => {
    const picker = render();
    picker.fire(picker.main, 'touchstart');
    picker.wait(TOUCH_HOLD_MS - 1);
    expect(picker.fire(picker.main, 'touchend').defaultPrevented).toBe(false);
    picker.wait(TOUCH_HOLD_MS);
    expect(picker.row()).toBeNull();

    picker.fire(picker.main, 'touchstart');
    picker.wait(TOUCH_HOLD_MS);
    expect(picker.row()).not.toBeNull();
    expect(picker.fire(picker.main, 'touchend').defaultPrevented).toBe(true);
  });

  it('closes on a click outside it, not on one inside the row', () => {
    const picker = render();
    picker.more.click();
    picker.fixture.detectChanges();
    picker.fire(picker.row()!, 'click');
    expect(picker.row()).not.toBeNull();
    picker.fire(picker.element.querySelector('#outside')!, 'click');
    expect(picker.row()).toBeNull();
  });

  it('is used from the keyboard: open, move between labelled options, Escape back to the button', () => {
    const picker = render('Laugh');
    expect(picker.more.getAttribute('aria-label')).toBe('More reactions');
    picker.main.focus();
    picker.key(picker.main, 'ArrowUp');
    const options = [...picker.row()!.querySelectorAll<HTMLButtonElement>('[role="menuitemradio"]')];
    expect(options.map((node) => [node.getAttribute('aria-label'), node.title])).toEqual(
      ['Like', 'Love', 'Laugh', 'Wow', 'Sad', 'Angry'].map((label) => [label, label]),
    );
    expect(options.map((node) => node.getAttribute('aria-checked'))).toEqual([
      'false',
      'false',
      'true',
      'false',
      'false',
      'false',
    ]);
    expect(document.activeElement).toBe(picker.option('Laugh'));

    picker.key(document.activeElement!, 'ArrowRight');
    expect(document.activeElement).toBe(picker.option('Wow'));
    picker.key(document.activeElement!, 'Home');
    picker.key(document.activeElement!, 'ArrowLeft');
    expect(document.activeElement).toBe(picker.option('Angry'));
    expect(options.filter((node) => node.tabIndex === 0)).toEqual([picker.option('Angry')]);

    picker.key(document.activeElement!, 'Escape');
    expect(picker.row()).toBeNull();
    expect(document.activeElement).toBe(picker.main);
    expect(picker.events).toEqual([]);
  });

  it('adds the total of all reactions to its name, apart from the label', () => {
    const picker = render();
    expect(picker.main.querySelector('.total')).toBeNull();
    picker.fixture.componentInstance.reactions.set([
      { emoji: 'Heart', count: 2 },
      { emoji: 'Wow', count: 1 },
    ]);
    picker.fixture.detectChanges();
    const spoken = [...picker.main.querySelectorAll(':scope > :not([aria-hidden])')].map((node) => node.textContent);
    expect(spoken.join('')).toBe('Like 3');
  });

  it('opens nothing while disabled', () => {
    const picker = render(null, true);
    picker.fire(picker.main, 'mouseenter');
    picker.fire(picker.main, 'touchstart');
    picker.key(picker.main, 'ArrowUp');
    picker.more.click();
    picker.wait(TOUCH_HOLD_MS);
    expect(picker.row()).toBeNull();
    expect(picker.events).toEqual([]);
  });
});
