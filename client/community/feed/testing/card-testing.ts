import { HttpRequest } from '@angular/common/http';
import { TestRequest } from '@angular/common/http/testing';
import { PageHarness } from '../../../foundation/testing/page-harness';

/** What the feed's tests do to a page or a card the way a user would, and answer for the service. */
type Harness = PageHarness<unknown>;

export const buttonNamed = (page: Harness, text: string) =>
  [...page.element.querySelectorAll<HTMLButtonElement>('button')].find((node) => node.textContent?.trim() === text);

export const textsOf = (page: Harness, selector: string) =>
  [...page.element.querySelectorAll(selector)].map((node) => node.textContent?.trim());

export async function clickOn(page: Harness, target: Element | null | undefined): Promise<void> {
  (target as HTMLElement).click();
  await page.settle();
}

export async function answer(page: Harness, request: TestRequest, body: object, status = 200): Promise<void> {
  request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
  await page.settle();
}

/** The one pending request for page 1 of `url` with this page size. */
export const firstPageOf = (page: Harness, url: string, pageSize: number) =>
  page.backend.expectOne(
    (request: HttpRequest<unknown>) =>
      request.url === url && request.params.get('page') === '1' && request.params.get('pageSize') === String(pageSize),
  );

/** Types into a text area as a user would. */
export async function typeInto(page: Harness, field: HTMLTextAreaElement, text: string): Promise<void> {
  field.value = text;
  field.dispatchEvent(new Event('input'));
  await page.settle();
}
