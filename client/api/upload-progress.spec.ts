import { Subject } from 'rxjs';
import { UploadEvent } from './api-client';
import { uploadTogether } from './upload-progress';

describe('uploadTogether', () => {
  it('reports the mean share of the uploads, then every answer in upload order', () => {
    const first = new Subject<UploadEvent<string>>();
    const second = new Subject<UploadEvent<string>>();
    const seen: UploadEvent<string[]>[] = [];
    let completed = false;
    uploadTogether([first, second]).subscribe({
      next: (event) => seen.push(event),
      complete: () => (completed = true),
    });
    first.next({ kind: 'progress', percent: 50 });
    second.next({ kind: 'progress', percent: 25 });
    second.next({ kind: 'done', body: 'b.png' });
    second.complete();
    first.next({ kind: 'done', body: 'a.png' });
    first.complete();
    expect(seen).toEqual([
      { kind: 'progress', percent: 0 },
      { kind: 'progress', percent: 25 },
      { kind: 'progress', percent: 38 },
      { kind: 'progress', percent: 75 },
      { kind: 'done', body: ['a.png', 'b.png'] },
    ]);
    expect(completed).toBe(true);
  });

  it('fails as a whole when one upload fails', () => {
    const first = new Subject<UploadEvent<string>>();
    const second = new Subject<UploadEvent<string>>();
    let failure: unknown;
    uploadTogether([first, second]).subscribe({ error: (error: unknown) => (failure = error) });
    second.error(new Error('too large'));
    expect((failure as Error).message).toBe('too large');
  });
});
