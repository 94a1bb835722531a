import { Component, signal } from '@angular/core';
import { TestBed } from '@angular/core/testing';
import { ReportChoice, ReportDialog } from './report-dialog';

@Component({
  imports: [ReportDialog],
  template: `
    <button id="opener" type="button" (click)="open.set(true)">Open</button>
    @if (open()) {
      <app-report-dialog
        contentType="comment"
        contentId="c9"
        [communityId]="communityId"
        [submitting]="submitting()"
        (reported)="events.push($event)"
        (cancel)="events.push('cancel'); open.set(false)"
      />
    }
  `,
})
class Host {
  readonly open = signal(false);
  readonly submitting = signal(false);
  communityId: string | null = null;
  readonly events: (ReportChoice | 'cancel')[] = [];
}

async function opened(prepare: (host: Host) => void = () => undefined) {
  const fixture = TestBed.createComponent(Host);
  prepare(fixture.componentInstance);
  const element = fixture.nativeElement as HTMLElement;
  document.body.appendChild(element);
  element.querySelector<HTMLElement>('#opener')!.focus();
  element.querySelector<HTMLElement>('#opener')!.click();
  await fixture.whenStable();
  return { fixture, element, host: fixture.componentInstance };
}

describe('ReportDialog', () => {
  it.each<[string, (element: HTMLElement) => void]>([
    [
      'Escape',
      (e) =>
        e
          .querySelector('[role="dialog"]')!
          .dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })),
    ],
    ['the backdrop', (e) => e.querySelector<HTMLElement>('.backdrop')!.click()],
    ['Cancel', (e) => e.querySelector<HTMLElement>('.secondary')!.click()],
  ])('%s cancels and gives focus back, except while the report is being sent', async (_, dismiss) => {
    const { fixture, element, host } = await opened();
    host.submitting.set(true);
    await fixture.whenStable();
    dismiss(element);
    expect(host.events).toEqual([]);
    host.submitting.set(false);
    await fixture.whenStable();
    dismiss(element);
    await fixture.whenStable();
    expect(host.events).toEqual(['cancel']);
    expect(document.activeElement?.id).toBe('opener');
    element.remove();
  });

  it.each<[string | null, string, ReportChoice]>([
    [null, '   ', { reason: 'spam' }],
    ['k1', ' why ', { reason: 'spam', details: 'why', communityId: 'k1' }],
  ])('sends the chosen reason, leaving out empty details and community (%s)', async (community, details, sent) => {
    const { fixture, element, host } = await opened((h) => (h.communityId = community));
    expect(element.querySelector('h2')?.textContent).toBe('Report Comment');
    expect([...element.querySelectorAll('.reason')].map((r) => r.textContent?.trim())).toEqual([
      'Spam or misleading',
      'Harassment or bullying',
      'Inappropriate or offensive content',
      'Misinformation',
      'Violence or dangerous content',
      'Other',
    ]);
    element.querySelector<HTMLInputElement>('input[value="spam"]')!.click();
    const area = element.querySelector('textarea')!;
    area.value = details;
    area.dispatchEvent(new Event('input'));
    await fixture.whenStable();
    element.querySelector<HTMLButtonElement>('[type="submit"]')!.click();
    expect(host.events).toEqual([sent]);
    element.remove();
  });
});
