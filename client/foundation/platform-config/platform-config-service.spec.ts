import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { PlatformConfigService, parseFeePercent } from './platform-config-service';
import { SKIP_AUTH } from '../../api/skip-auth';
import { TEST_API_URL, TestSession, provideTestApi } from '../../api/testing/test-api';

function setUp() {
  TestBed.configureTestingModule({
    providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi(new TestSession())],
  });
  return { config: TestBed.inject(PlatformConfigService), backend: TestBed.inject(HttpTestingController) };
}

describe('PlatformConfigService', () => {
  it('holds 5 and 95 until loaded, then the fee and 100 minus it', async () => {
    const { config, backend } = setUp();
    expect([config.platformFeePercent(), config.creatorKeepPercent()]).toEqual([5, 95]);
    const done = config.load();
    const request = backend.expectOne(`${TEST_API_URL}/config/platform`);
    expect(request.request.method).toBe('GET');
    expect(request.request.context.get(SKIP_AUTH)).toBe(true);
    request.flush({ success: true, platformFeePercent: 8 });
    await done;
    expect([config.platformFeePercent(), config.creatorKeepPercent()]).toEqual([8, 92]);
  });

  it.each([
    ['a server error', (r: { flush: Function }) => r.flush({ message: 'down' }, { status: 500, statusText: 'Error' })],
    ['a refusal', (r: { flush: Function }) => r.flush({ message: 'no' }, { status: 401, statusText: 'Unauthorized' })],
    ['an answer without a fee', (r: { flush: Function }) => r.flush({ success: true })],
    ['a fee out of range', (r: { flush: Function }) => r.flush({ success: true, platformFeePercent: 140 })],
  ])('keeps 5 and 95 after %s', async (_case, answer) => {
    const { config, backend } = setUp();
    const done = config.load();
    answer(backend.expectOne(`${TEST_API_URL}/config/platform`));
    await expect(done).resolves.toBeUndefined();
    expect([config.platformFeePercent(), config.creatorKeepPercent()]).toEqual([5, 95]);
  });

  it('asks the service once per run, also after a failure', async () => {
    const { config, backend } = setUp();
    const first = config.load();
    backend
      .expectOne(`${TEST_API_URL}/config/platform`)
      .flush({ message: 'down' }, { status: 503, statusText: 'Unavailable' });
    await first;
    await config.load();
    backend.expectNone(`${TEST_API_URL}/config/platform`);
  });

  it.each([
    [0, 0],
    [12.5, 12.5],
    [-1, null],
    ['5', null],
    [Number.NaN, null],
  ])('reads %s as %s', (value, expected) => {
    expect(parseFeePercent(value)).toBe(expected);
  });
});
