import { Injectable, inject } from '@angular/core';
import { Observable } from 'rxjs';
import { ApiClient } from './api-client';
import { apiPath, id, queryParams } from './api-path';
import { ApiResult } from './records/api-result';
import {
  StatusPostCommentListResult,
  StatusPostCommentResult,
  StatusPostImageResult,
  StatusPostListResult,
  StatusPostResult,
} from './records/status-post';

const MAX_IMAGES = 4;

/** Short posts on users' own profiles, with their reactions and comments. */
@Injectable({ providedIn: 'root' })
export class StatusPostService {
  private readonly api = inject(ApiClient);

  /** Publishes a status post; the text is trimmed and must not be empty. */
  create(content: string, imageUrls: readonly string[] = []): Observable<StatusPostResult> {
    const text = content.trim();
    const images = imageUrls.slice(0, MAX_IMAGES);
    return this.api.post(
      () => {
        if (!text) throw new Error('A status post needs some text');
        return '/status-posts';
      },
      images.length ? { content: text, imageUrls: images } : { content: text },
    );
  }

  /** One status post. */
  getById(statusPostId: string): Observable<StatusPostResult> {
    return this.api.get(() => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}`);
  }

  /** Deletes a status post. */
  delete(statusPostId: string): Observable<ApiResult> {
    return this.api.delete(() => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}`);
  }

  /** Adds, changes or removes the viewer's reaction. */
  toggleReaction(statusPostId: string, emoji = 'ThumbsUp'): Observable<StatusPostResult> {
    return this.api.post(() => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}/like`, { emoji });
  }

  /** A page of comments. */
  getComments(statusPostId: string, page = 1, pageSize = 20): Observable<StatusPostCommentListResult> {
    return this.api.get(() => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}/comments`, {
      params: queryParams([
        ['page', page],
        ['pageSize', pageSize],
      ]),
    });
  }

  /** Adds a comment. */
  addComment(statusPostId: string, content: string): Observable<StatusPostCommentResult> {
    return this.api.post(() => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}/comments`, { content });
  }

  /** Deletes a comment. */
  deleteComment(statusPostId: string, commentId: string): Observable<ApiResult> {
    return this.api.delete(
      () => apiPath`/status-posts/${id(statusPostId, 'statusPostId')}/comments/${id(commentId, 'commentId')}`,
    );
  }

  /** Uploads an image for a status post. */
  uploadImage(file: Blob): Observable<StatusPostImageResult> {
    return this.api.upload(() => '/status-posts/upload-image', file);
  }

  /** A user's status posts. */
  getByUser(userId: string, page = 1, pageSize = 10): Observable<StatusPostListResult> {
    return this.api.get(() => apiPath`/status-posts/user/${id(userId, 'userId')}`, {
      params: queryParams([
        ['page', page],
        ['pageSize', pageSize],
      ]),
    });
  }
}
