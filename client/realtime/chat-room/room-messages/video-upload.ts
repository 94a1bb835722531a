import { HttpBackend, HttpClient, HttpEventType } from '@angular/common/http';
import { Injectable, inject } from '@angular/core';
import { Observable, filter, map } from 'rxjs';
import { UploadEvent } from '../../../api/api-client';

/**
 * Sends a video straight to the video host's one-time address. It goes around the API pipeline:
 * the address carries its own permission, and the host must not receive the user's token.
 */
@Injectable({ providedIn: 'root' })
export class VideoUpload {
  private readonly http = new HttpClient(inject(HttpBackend));

  /** PUTs the file with its own media type; the final event carries the answer's status. */
  put(uploadUrl: string, file: File): Observable<UploadEvent<number>> {
    return this.http
      .put(uploadUrl, file, {
        headers: { 'Content-Type': file.type || 'application/octet-stream' },
        reportProgress: true,
        observe: 'events',
        responseType: 'text',
      })
      .pipe(
        map((event): UploadEvent<number> | null => {
          if (event.type === HttpEventType.UploadProgress && event.total) {
            return { kind: 'progress', percent: Math.round((event.loaded / event.total) * 100) };
          }
          if (event.type === HttpEventType.Response) return { kind: 'done', body: event.status };
          return null;
        }),
        filter((event): event is UploadEvent<number> => event !== null),
      );
  }
}
