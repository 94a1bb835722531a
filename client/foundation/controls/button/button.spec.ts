import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Button } from './button';
import { Switch } from '../switch/switch';

@Component({
  imports: [Button, Switch],
  template: `
    <button
      appButton
      variant="primary"
      busyLabel="Saving"
      [disabled]="disabled()"
      [loading]="loading()"
      (click)="presses = presses + 1"
    >
      Save
    </button>
    <app-switch label="Dark theme" [(checked)]="dark" [disabled]="disabled()" />
  `,
})
class Host {
  readonly disabled = signal(false);
  readonly loading = signal(false);
  readonly dark = signal(false);
  presses = 0;
}

async function render(state: { disabled?: boolean; loading?: boolean } = {}) {
  const fixture = TestBed.createComponent(Host);
  fixture.componentInstance.disabled.set(state.disabled ?? false);
  fixture.componentInstance.loading.set(state.loading ?? false);
  await fixture.whenStable();
  const element = fixture.nativeElement as HTMLElement;
  return {
    fixture,
    host: fixture.componentInstance,
    button: element.querySelector<HTMLButtonElement>('button[appButton]')!,
    toggle: element.querySelector<HTMLButtonElement>('button[role="switch"]')!,
  };
}

describe('Button', () => {
  it.each<[string, { disabled?: boolean; loading?: boolean }, object]>([
    ['idle', {}, { text: 'Save', disabled: false, busy: null, pressable: true }],
    ['disabled', { disabled: true }, { text: 'Save', disabled: true, busy: null, pressable: false }],
    ['loading', { loading: true }, { text: 'Saving', disabled: true, busy: 'true', pressable: false }],
  ])('%s: shows and does what the state asks', async (_, state, expected) => {
    const { host, button } = await render(state);
    expect(button.className).toBe('btn btn-primary');
    button.click();
    expect({
      text: button.textContent?.trim(),
      disabled: button.disabled,
      busy: button.getAttribute('aria-busy'),
      pressable: host.presses === 1,
    }).toEqual(expected);
    expect(!!button.querySelector('.control-spinner')).toBe(state.loading === true);
  });
});

describe('Switch', () => {
  it('flips its state on a press and reports it, but not while disabled', async () => {
    const { fixture, host, toggle } = await render();
    expect(toggle.getAttribute('aria-label')).toBe('Dark theme');
    expect(toggle.getAttribute('aria-checked')).toBe('false');
    toggle.click();
    await fixture.whenStable();
    expect(host.dark()).toBe(true);
    expect(toggle.getAttribute('aria-checked')).toBe('true');
    host.disabled.set(true);
    await fixture.whenStable();
    toggle.click();
    expect(host.dark()).toBe(true);
  });
});
