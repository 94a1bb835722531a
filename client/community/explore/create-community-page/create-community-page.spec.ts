import { ExploreHarness, FakeShell } from '../testing/explore-harness';
import { CreateCommunityPage, SUCCESS_PAUSE_MS } from './create-community-page';

const DESCRIPTION = 'A place for people who run along the harbour at dawn. '.repeat(2);

class Form {
  constructor(readonly page: ExploreHarness<CreateCommunityPage>) {}

  private field(name: string) {
    return this.page.root.querySelector<HTMLInputElement>(`[name="${name}"]`)!;
  }

  async type(name: string, value: string) {
    const field = this.field(name);
    field.value = value;
    field.dispatchEvent(new Event(field.tagName === 'SELECT' ? 'change' : 'input'));
    await this.page.settle();
  }

  async agree() {
    this.field('agreed').click();
    await this.page.settle();
  }

  async fillValid() {
    await this.type('name', '  Harbour Runners  ');
    await this.type('description', DESCRIPTION);
    await this.type('category', 'Sports');
    await this.agree();
  }

  async submit() {
    this.page.root.querySelector('form')!.dispatchEvent(new Event('submit', { cancelable: true }));
    await this.page.settle();
  }

  errors() {
    return this.page.texts('.field-error');
  }
}

async function opened(shell = new FakeShell()) {
  return new Form(await ExploreHarness.open(CreateCommunityPage, shell));
}

describe('CreateCommunityPage', () => {
  afterEach(() => vi.useRealTimers());

  it('shows every error at once and clears only the corrected field', async () => {
    const form = await opened();
    await form.type('name', 'ab');
    await form.type('description', 'x'.repeat(99));
    await form.submit();
    expect(form.errors()).toEqual([
      'Name must be at least 3 characters',
      'Almost there! Need 1 more characters to paint the full picture.',
      'Please select a community type',
      'You must agree to the Creator Agreement to create a community.',
    ]);
    expect(form.page.root.querySelector('[name=name]')!.getAttribute('aria-invalid')).toBe('true');
    await form.type('category', 'Gaming');
    expect(form.errors()).toHaveLength(3);
    expect(form.errors()).not.toContain('Please select a community type');
    form.page.backend.expectNone(() => true);
  });

  it('offers the 23 types and tracks the description length', async () => {
    const form = await opened();
    expect(form.page.root.querySelectorAll('select option:not([value=""])')).toHaveLength(23);
    await form.type('description', 'x'.repeat(40));
    expect(form.page.root.querySelector('[role=progressbar]')!.getAttribute('aria-valuenow')).toBe('40');
  });

  it('sends the trimmed fields, celebrates and opens the dashboard after the pause', async () => {
    const shell = new FakeShell();
    const form = await opened(shell);
    const navigate = vi.spyOn(form.page.router, 'navigateByUrl');
    await form.fillValid();
    vi.useFakeTimers();
    await form.submit();
    expect(form.page.root.querySelector<HTMLButtonElement>('.submit')!.disabled).toBe(true);
    const request = form.page.backend.expectOne({ method: 'POST' });
    expect(request.request.body).toEqual({
      name: 'Harbour Runners',
      description: DESCRIPTION.trim(),
      category: 'Sports',
    });
    request.flush({ success: true, message: 'Created' });
    form.page.fixture.detectChanges();
    expect(form.page.texts('.overlay h2')).toEqual(['Your community is ready!']);
    expect(shell.reloads).toBe(1);
    vi.advanceTimersByTime(SUCCESS_PAUSE_MS - 1);
    expect(navigate).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(navigate).toHaveBeenCalledWith('/app/admin/dashboard');
  });

  it.each([
    ['the answer message', 200, { success: false, message: 'That name is taken' }, 'That name is taken'],
    ['the fixed text for a refusal', 200, { success: false }, 'Something went wrong. Please try again.'],
    ['the error body message', 400, { message: 'Bad category' }, 'Bad category'],
    ['the fixed text for a failure', 500, {}, 'Failed to create community. Please try again.'],
  ])('shows %s and lets the user try again', async (_case, status, body, message) => {
    const shell = new FakeShell();
    const form = await opened(shell);
    await form.fillValid();
    await form.submit();
    await form.page.answer('POST', '/community', body, status);
    expect(form.page.texts('[role=alert]')).toEqual([message]);
    expect(form.page.root.querySelector('.overlay')).toBeNull();
    expect(form.page.root.querySelector<HTMLButtonElement>('.submit')!.disabled).toBe(false);
    expect(shell.reloads).toBe(0);
  });
});
