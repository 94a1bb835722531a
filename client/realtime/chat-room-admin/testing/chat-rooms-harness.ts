import { signal } from '@angular/core';
import { ComponentFixture, TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, TestRequest, provideHttpClientTesting } from '@angular/common/http/testing';
import { provideRouter } from '@angular/router';
import { Community } from '../../../api/records/community';
import { ShellState } from '../../../community/shell/shell-state';
import { provideApi } from '../../../foundation/http/provide-api';
import { settings } from '../../../foundation/settings/settings';
import { ChatRoomsPage } from '../chat-rooms-page';

/** The address of a community's room endpoints, with an optional tail. */
export function roomsUrl(communityId: string, tail = ''): string {
  return `${settings.apiUrl}/community/${communityId}/chatrooms${tail}`;
}

/** The room administration page under a shell that administers `communityId`, with a fake backend. */
export class ChatRoomsHarness {
  readonly fixture: ComponentFixture<ChatRoomsPage>;
  readonly backend: HttpTestingController;
  readonly adminCommunity: ReturnType<typeof signal<Community | null>>;

  /** Opens the page and lets it ask for its data. */
  static async open(communityId: string): Promise<ChatRoomsHarness> {
    const harness = new ChatRoomsHarness(communityId);
    await harness.settle();
    return harness;
  }

  private constructor(communityId: string) {
    this.adminCommunity = signal<Community | null>({ id: communityId, name: communityId } as Community);
    TestBed.configureTestingModule({
      providers: [
        provideHttpClient(),
        provideHttpClientTesting(),
        provideApi(),
        provideRouter([]),
        { provide: ShellState, useValue: { selectedAdminCommunity: this.adminCommunity } },
      ],
    });
    this.backend = TestBed.inject(HttpTestingController);
    this.fixture = TestBed.createComponent(ChatRoomsPage);
  }

  get root(): HTMLElement {
    return this.fixture.nativeElement as HTMLElement;
  }

  /** The one open request to `url` with this method. */
  expect(url: string, method = 'GET'): TestRequest {
    return this.backend.expectOne({ url, method });
  }

  /** Answers a request and lets the page update. */
  async answer(request: TestRequest, body: object, status = 200): Promise<void> {
    request.flush(body, { status, statusText: status === 200 ? 'OK' : 'Error' });
    await this.settle();
  }

  async settle(): Promise<void> {
    await this.fixture.whenStable();
  }

  /** Clicks the first button whose text is `label`, inside `scope` when given. */
  async click(label: string, scope: ParentNode = this.root): Promise<void> {
    const button = [...scope.querySelectorAll<HTMLButtonElement>('button')].find(
      (node) => node.textContent!.trim() === label,
    );
    if (!button) throw new Error(`No button "${label}"`);
    button.click();
    await this.settle();
  }

  /** The row of a room. */
  row(roomId: string): HTMLElement {
    return this.root.querySelector<HTMLElement>(`[data-room="${roomId}"]`)!;
  }

  /** The trimmed texts of the elements matching the selector. */
  texts(selector: string, scope: ParentNode = this.root): string[] {
    return [...scope.querySelectorAll(selector)].map((node) => node.textContent!.trim());
  }

  /** Types into a field of the open dialog. */
  async type(selector: string, value: string): Promise<void> {
    const field = this.root.querySelector<HTMLInputElement>(`[role="dialog"] ${selector}`)!;
    field.value = value;
    field.dispatchEvent(new Event('input'));
    await this.settle();
  }

  /** Submits the open dialog's form. */
  async submit(): Promise<void> {
    this.root.querySelector('[role="dialog"] form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await this.settle();
  }
}
