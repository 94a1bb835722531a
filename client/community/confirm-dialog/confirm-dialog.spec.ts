import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { ConfirmDialog } from './confirm-dialog';

@Component({
  imports: [ConfirmDialog],
  template: `
    <button id="opener" type="button" (click)="open.set(true)">Open</button>
    @if (open()) {
      <app-confirm-dialog
        [actions]="[{ label: 'Remove', value: 'remove', style: 'danger' }]"
        (action)="chosen.push($event); open.set(false)"
        (cancel)="chosen.push('cancel'); open.set(false)"
      />
    }
  `,
})
class Host {
  readonly open = signal(false);
  readonly chosen: string[] = [];
}

describe('ConfirmDialog', () => {
  it.each<[string, (dialog: HTMLElement) => void, string]>([
    [
      'Escape cancels',
      (d) => d.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
      'cancel',
    ],
    ['the backdrop cancels', (d) => d.parentElement?.querySelector<HTMLElement>('.backdrop')?.click(), 'cancel'],
    ['an action answers its value', (d) => d.querySelector<HTMLElement>('.danger')?.click(), 'remove'],
  ])('%s, with focus inside while open and back on the opener after', async (_, act, answer) => {
    const fixture = TestBed.createComponent(Host);
    document.body.appendChild(fixture.nativeElement);
    await fixture.whenStable();
    const opener = fixture.nativeElement.querySelector('#opener') as HTMLElement;
    opener.focus();
    opener.click();
    await fixture.whenStable();
    await new Promise((resolve) => setTimeout(resolve, 0));
    const dialog = fixture.nativeElement.querySelector('[role="alertdialog"]') as HTMLElement;
    expect(dialog.getAttribute('aria-labelledby')).toBeTruthy();
    expect(dialog.querySelector('h2')?.textContent).toBe('Confirm');
    expect(dialog.querySelector('p')?.textContent).toBe('Are you sure?');
    expect(dialog.contains(document.activeElement)).toBe(true);
    act(dialog);
    await fixture.whenStable();
    expect(fixture.componentInstance.chosen).toEqual([answer]);
    expect(document.activeElement).toBe(opener);
    fixture.nativeElement.remove();
  });
});

describe('ConfirmDialog actions', () => {
  it('draws danger and primary actions filled and every other one outlined, after Cancel', async () => {
    const fixture = TestBed.createComponent(ConfirmDialog);
    fixture.componentRef.setInput('actions', [
      { label: 'Delete', value: 'delete', style: 'danger' },
      { label: 'Keep', value: 'keep', style: 'primary' },
      { label: 'Later', value: 'later' },
      { label: 'Archive', value: 'archive', style: 'plain' },
    ]);
    await fixture.whenStable();
    const buttons = [...(fixture.nativeElement as HTMLElement).querySelectorAll('.actions button')];
    expect(buttons.map((button) => [button.textContent?.trim(), button.className])).toEqual([
      ['Cancel', 'button secondary'],
      ['Delete', 'button danger'],
      ['Keep', 'button primary'],
      ['Later', 'button outlined'],
      ['Archive', 'button outlined'],
    ]);
  });
});
