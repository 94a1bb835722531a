import { Observable, combineLatest, map, of, startWith } from 'rxjs';
import { UploadEvent } from './api-client';

/**
 * Runs several uploads in parallel as one: the progress is the mean of the uploads' shares as a
 * whole percentage, and the answers arrive together, in the order of the uploads, once all are
 * done. One failed upload fails the whole.
 */
export function uploadTogether<T>(uploads: readonly Observable<UploadEvent<T>>[]): Observable<UploadEvent<T[]>> {
  if (uploads.length === 0) return of<UploadEvent<T[]>>({ kind: 'done', body: [] });
  return combineLatest(
    uploads.map((upload) => upload.pipe(startWith<UploadEvent<T>>({ kind: 'progress', percent: 0 }))),
  ).pipe(
    map((steps): UploadEvent<T[]> => {
      if (steps.every((step) => step.kind === 'done')) {
        return { kind: 'done', body: steps.map((step) => (step as { body: T }).body) };
      }
      const shares = steps.map((step) => (step.kind === 'done' ? 100 : step.percent));
      return { kind: 'progress', percent: Math.round(shares.reduce((sum, share) => sum + share, 0) / shares.length) };
    }),
  );
}
