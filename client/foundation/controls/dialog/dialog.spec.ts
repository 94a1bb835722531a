import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { Dialog } from './dialog';
import { TabRow } from '../tab-row/tab-row';

@Component({
  imports: [Dialog],
  template: `
    <button id="opener" type="button" (click)="open.set(true)">Open</button>
    @if (open()) {
      <app-dialog title="Rename" (closed)="closes = closes + 1; open.set(false)">
        <input name="name" aria-label="Name" />
        <button type="button">Save</button>
      </app-dialog>
    }
  `,
})
class Host {
  readonly open = signal(false);
  closes = 0;
}

describe('Dialog', () => {
  afterEach(() => document.body.replaceChildren());

  it.each<[string, (dialog: HTMLElement) => void]>([
    ['Escape', (d) => d.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true }))],
    ['the close button', (d) => d.querySelector<HTMLElement>('button[aria-label="Close"]')!.click()],
    ['the backdrop', (d) => d.parentElement!.querySelector<HTMLElement>('.backdrop')!.click()],
  ])(
    'is named by its title, starts on the first field, and %s closes it and gives the focus back',
    async (_, close) => {
      const fixture = TestBed.createComponent(Host);
      document.body.appendChild(fixture.nativeElement);
      await fixture.whenStable();
      const opener = document.getElementById('opener')!;
      opener.focus();
      opener.click();
      await fixture.whenStable();
      const dialog = document.querySelector<HTMLElement>('[role="dialog"]')!;
      expect(dialog.getAttribute('aria-modal')).toBe('true');
      expect(document.getElementById(dialog.getAttribute('aria-labelledby')!)?.textContent).toBe('Rename');
      expect(document.activeElement?.getAttribute('name')).toBe('name');
      close(dialog);
      await fixture.whenStable();
      expect(fixture.componentInstance.closes).toBe(1);
      expect(document.querySelector('[role="dialog"]')).toBeNull();
      expect(document.activeElement).toBe(opener);
    },
  );
});

@Component({
  imports: [TabRow],
  template: `<app-tab-row #row label="Settings" [tabs]="tabs" [(selected)]="tab" />
    <p id="panel" [attr.data-for]="row.panelId(tab())"></p>`,
})
class Tabs {
  readonly tabs = [
    { id: 'profile', label: 'Profile' },
    { id: 'sessions', label: 'Sessions' },
    { id: 'security', label: 'Security' },
  ];
  readonly tab = signal('profile');
}

describe('TabRow', () => {
  afterEach(() => document.body.replaceChildren());

  it.each([
    ['ArrowRight', 'sessions'],
    ['ArrowLeft', 'security'],
    ['End', 'security'],
    ['Home', 'profile'],
  ])('%s from the first tab selects and focuses %s, the only Tab stop', async (key, expected) => {
    const fixture = TestBed.createComponent(Tabs);
    document.body.appendChild(fixture.nativeElement);
    await fixture.whenStable();
    const list = document.querySelector<HTMLElement>('[role="tablist"]')!;
    expect(list.getAttribute('aria-label')).toBe('Settings');
    list.dispatchEvent(new KeyboardEvent('keydown', { key, bubbles: true }));
    await fixture.whenStable();
    expect(fixture.componentInstance.tab()).toBe(expected);
    const tabs = [...document.querySelectorAll<HTMLElement>('[role="tab"]')];
    const selected = tabs.filter((tab) => tab.getAttribute('aria-selected') === 'true');
    expect(selected.map((tab) => tab.textContent?.trim().toLowerCase())).toEqual([expected]);
    expect(document.activeElement).toBe(selected[0]);
    expect(tabs.map((tab) => tab.tabIndex)).toEqual(tabs.map((tab) => (tab === selected[0] ? 0 : -1)));
    expect(selected[0]!.getAttribute('aria-controls')).toBe(document.getElementById('panel')!.dataset['for']);
  });
});
