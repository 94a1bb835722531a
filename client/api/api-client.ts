import { HttpClient, HttpContext, HttpEventType, HttpParams } from '@angular/common/http';
import { DOCUMENT } from '@angular/common';
import { Injectable, inject } from '@angular/core';
import { Observable, defer, filter, map } from 'rxjs';
import { API_BASE_URL } from './api-environment';

/** Builds the API-relative path of a request; it may throw when a value cannot be placed. */
export type PathBuilder = () => string;

/** Query and per-request context of a call. */
export interface RequestOptions {
  /** Query parameters. */
  readonly params?: HttpParams;
  /** Per-request flags such as skip-auth. */
  readonly context?: HttpContext;
  /** Extra request headers. */
  readonly headers?: Readonly<Record<string, string>>;
}

/** A step of an upload that reports progress: a whole percentage, then the answer. */
export type UploadEvent<T> =
  { readonly kind: 'progress'; readonly percent: number } | { readonly kind: 'done'; readonly body: T };

/**
 * Sends requests to the API base address. Paths are built inside the returned observable, so a
 * value that cannot be placed in a path fails that observable and nothing is sent.
 */
@Injectable({ providedIn: 'root' })
export class ApiClient {
  private readonly http = inject(HttpClient);
  private readonly document = inject(DOCUMENT);
  private readonly base = inject(API_BASE_URL).replace(/\/+$/, '');

  /** Sends a GET to an API path. */
  get<T>(path: PathBuilder, options: RequestOptions = {}): Observable<T> {
    return defer(() => this.http.get<T>(this.url(path()), options));
  }

  /** Sends a POST with a JSON body to an API path. */
  post<T>(path: PathBuilder, body: unknown, options: RequestOptions = {}): Observable<T> {
    return defer(() => this.http.post<T>(this.url(path()), body, options));
  }

  /** Sends a PUT with a JSON body to an API path. */
  put<T>(path: PathBuilder, body: unknown, options: RequestOptions = {}): Observable<T> {
    return defer(() => this.http.put<T>(this.url(path()), body, options));
  }

  /** Sends a PATCH with a JSON body to an API path. */
  patch<T>(path: PathBuilder, body: unknown, options: RequestOptions = {}): Observable<T> {
    return defer(() => this.http.patch<T>(this.url(path()), body, options));
  }

  /** Sends a DELETE to an API path. */
  delete<T>(path: PathBuilder, options: RequestOptions & { body?: unknown } = {}): Observable<T> {
    return defer(() => this.http.delete<T>(this.url(path()), options));
  }

  /** Uploads one file as the multipart part "file". */
  upload<T>(path: PathBuilder, file: Blob): Observable<T> {
    return defer(() => {
      const form = new FormData();
      form.append('file', file);
      return this.http.post<T>(this.url(path()), form);
    });
  }

  /**
   * Uploads one file as the multipart part "file" and reports the share sent so far. Progress
   * is reported only while the transport knows the total size; the answer always arrives.
   */
  uploadWithProgress<T>(path: PathBuilder, file: Blob): Observable<UploadEvent<T>> {
    return defer(() => {
      const form = new FormData();
      form.append('file', file);
      return this.http.post<T>(this.url(path()), form, { reportProgress: true, observe: 'events' });
    }).pipe(
      map((event): UploadEvent<T> | null => {
        if (event.type === HttpEventType.UploadProgress && event.total) {
          return { kind: 'progress', percent: Math.round((event.loaded / event.total) * 100) };
        }
        if (event.type === HttpEventType.Response) return { kind: 'done', body: event.body as T };
        return null;
      }),
      filter((event): event is UploadEvent<T> => event !== null),
    );
  }

  private url(path: string): string {
    return this.base + path;
  }

  /** Fetches an API path as raw bytes. */
  download(path: PathBuilder): Observable<Blob> {
    return defer(() => this.http.get(this.url(path()), { responseType: 'blob' }));
  }

  /** Hands a file to the user under the given name. */
  saveFile(file: Blob, name: string): void {
    const address = URL.createObjectURL(file);
    const anchor = this.document.createElement('a');
    anchor.href = address;
    anchor.download = name;
    anchor.click();
    // The click starts the download synchronously; the address is no longer needed after it.
    setTimeout(() => URL.revokeObjectURL(address));
  }
}
