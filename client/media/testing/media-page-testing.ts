import { Type } from '@angular/core';
import { settings } from '../../foundation/settings/settings';
import { PageHarness } from '../../foundation/testing/page-harness';

/** GUID-shaped ids, as the API paths require. */
export const guid = (n: number) => `00000000-0000-4000-8000-${String(n).padStart(12, '0')}`;

/** An address of the service's stored files, which pages draw as images. */
export const storedImage = (name: string) => `${settings.apiUrl.replace(/\/api$/, '')}/uploads/${name}`;

/** Opens a media page with its route inputs set, as the router would bind them. */
export async function openPage<T>(page: Type<T>, inputs: Record<string, string>): Promise<PageHarness<T>> {
  const harness = await PageHarness.open(page, '/app');
  for (const [name, value] of Object.entries(inputs)) harness.fixture.componentRef.setInput(name, value);
  await harness.settle();
  return harness;
}

/** The requests still open for an API path. */
export function requests<T>(page: PageHarness<T>, path: string, method = 'GET') {
  return page.backend.match((r) => r.method === method && r.url === settings.apiUrl + path);
}

/** Answers the one open request for an API path, with a body or a failure status. */
export async function reply<T>(page: PageHarness<T>, path: string, body: object, status = 200, method = 'GET') {
  const request = page.backend.expectOne((r) => r.method === method && r.url === settings.apiUrl + path);
  if (status === 200) request.flush(body);
  else request.flush(body, { status, statusText: 'Failed' });
  await page.settle();
}

/** The visible words of each match, its pieces apart as the eye reads them. */
export function texts<T>(page: PageHarness<T>, selector: string): string[] {
  return [...page.element.querySelectorAll(selector)].map((element) => {
    const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
    const pieces: string[] = [];
    for (let node = walker.nextNode(); node; node = walker.nextNode()) pieces.push(node.textContent!.trim());
    return pieces.filter(Boolean).join(' ');
  });
}

/** The first button or link whose text or accessible name holds the label. */
export function control<T>(page: PageHarness<T>, label: string): HTMLElement | undefined {
  return [...page.element.querySelectorAll<HTMLElement>('button, a')].find(
    (element) => element.textContent!.includes(label) || element.getAttribute('aria-label')?.includes(label),
  );
}

/** Clicks and lets the page update. */
export async function click<T>(page: PageHarness<T>, element: HTMLElement | undefined): Promise<void> {
  element!.click();
  await page.settle();
}
