import { ErrorReporter, ReportingLibrary, chooseReporter, toError } from './error-reporter';

const ENDPOINTS = { web: 'https://web@reports.example/1', desktop: 'https://desk@reports.example/2', mobile: '' };

function fakeLibrary() {
  return {
    init: vi.fn<ReportingLibrary['init']>(),
    captureException: vi.fn<ReportingLibrary['captureException']>(),
    setUser: vi.fn<ReportingLibrary['setUser']>(),
  };
}

describe('chooseReporter', () => {
  it.each([
    ['desktop', ENDPOINTS, { endpoint: ENDPOINTS.desktop, release: 'cloverhub-desktop@1.0.56' }],
    ['desktop', { ...ENDPOINTS, desktop: '' }, { endpoint: ENDPOINTS.web, release: 'cloverhub-desktop@1.0.56' }],
    ['browser', ENDPOINTS, { endpoint: ENDPOINTS.web, release: 'cloverhub-web@1.0.10' }],
    ['mobile', ENDPOINTS, null],
    ['browser', { web: '', desktop: '', mobile: '' }, null],
  ] as const)('%s with %j', (platform, endpoints, expected) => {
    expect(chooseReporter(platform, endpoints)).toEqual(expected);
  });
});

describe('ErrorReporter', () => {
  it('loads nothing when reporting is off', async () => {
    const load = vi.fn();
    const reporter = new ErrorReporter(null, true, load);
    reporter.report(new Error('x'));
    reporter.setUser({ id: '1', email: 'a@b.c' });
    expect(await reporter.start()).toBeNull();
    expect(load).not.toHaveBeenCalled();
  });

  it('tags the reporter that was started, with only id and e-mail', async () => {
    const library = fakeLibrary();
    const reporter = new ErrorReporter(chooseReporter('desktop', ENDPOINTS), true, async () => library);
    reporter.setUser({ id: '1', email: 'a@b.c', firstName: 'Ada' } as { id: string; email: string });
    reporter.setUser(null);
    await vi.waitFor(() => expect(library.setUser).toHaveBeenCalledTimes(2));
    expect(library.init).toHaveBeenCalledOnce();
    expect(library.init).toHaveBeenCalledWith(
      expect.objectContaining({ dsn: ENDPOINTS.desktop, release: 'cloverhub-desktop@1.0.56', tracesSampleRate: 0.2 }),
    );
    expect(library.setUser.mock.calls).toEqual([[{ id: '1', email: 'a@b.c' }], [null]]);
  });

  it('ignores a library that fails to load', async () => {
    const reporter = new ErrorReporter(chooseReporter('browser', ENDPOINTS), true, () =>
      Promise.reject(new Error('offline')),
    );
    reporter.report('boom');
    expect(await reporter.start()).toBeNull();
  });

  it.each([
    ['a string', 'boom', 'boom'],
    ['an object', { code: 7 }, '{"code":7}'],
  ])('turns %s into an error', (_case, value, message) => {
    expect(toError(value).message).toBe(message);
  });
});
