import { TestBed } from '@angular/core/testing';
import { provideHttpClient } from '@angular/common/http';
import { HttpTestingController, provideHttpClientTesting } from '@angular/common/http/testing';
import { StatusPostService } from './status-post-service';
import { TEST_API_URL, provideTestApi } from './testing/test-api';

const USER = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';

function setUp() {
  TestBed.configureTestingModule({ providers: [provideHttpClient(), provideHttpClientTesting(), provideTestApi()] });
  return { posts: TestBed.inject(StatusPostService), backend: TestBed.inject(HttpTestingController) };
}

describe('StatusPostService', () => {
  it.each([
    [['  hello  ', []], { content: 'hello' }],
    [['hi', ['a', 'b', 'c', 'd', 'e']], { content: 'hi', imageUrls: ['a', 'b', 'c', 'd'] }],
  ] as const)('creates %j with the body %j', ([content, images], body) => {
    const { posts, backend } = setUp();
    posts.create(content, images).subscribe();
    expect(backend.expectOne(`${TEST_API_URL}/status-posts`).request.body).toEqual(body);
  });

  it('refuses an empty status post without sending it', () => {
    const { posts, backend } = setUp();
    let failed = false;
    posts.create('   ').subscribe({ error: () => (failed = true) });
    expect(failed).toBe(true);
    backend.verify();
  });

  it('asks for the first ten posts of a user by default', () => {
    const { posts, backend } = setUp();
    posts.getByUser(USER).subscribe();
    backend.expectOne(`${TEST_API_URL}/status-posts/user/${USER}?page=1&pageSize=10`);
  });
});
