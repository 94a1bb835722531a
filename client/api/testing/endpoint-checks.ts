import { expect } from 'vitest';
import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { Observable } from 'rxjs';
import { ApiService } from '../api-service';
import { InvalidPathValueError } from '../api-path';
import { TEST_API_URL, provideTestApi } from './test-api';

/** Sends one call and checks that exactly one request with this verb, address and body went out. */
export function expectRequest(
  send: (api: ApiService) => Observable<unknown>,
  method: string,
  path: string,
  body: unknown,
): void {
  const { api, backend } = setUpApi();
  send(api).subscribe();
  const request = backend.expectOne((r) => r.urlWithParams === TEST_API_URL + path);
  expect(request.request.method).toBe(method);
  expect(request.request.body).toEqual(body);
  backend.verify();
}

/** Checks that the call fails at once on a path value that would address another resource, sending nothing. */
export function expectRefusedPath(send: (api: ApiService) => Observable<unknown>): void {
  const { api, backend } = setUpApi();
  let failure: unknown;
  send(api).subscribe({ error: (error: unknown) => (failure = error) });
  expect(failure).toBeInstanceOf(InvalidPathValueError);
  backend.verify();
}

/** The API service on the test address with a fake backend. */
export function setUpApi() {
  TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi()] });
  return { api: TestBed.inject(ApiService), backend: TestBed.inject(HttpTestingController) };
}
