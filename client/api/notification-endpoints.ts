import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { NotificationListResult } from './records/notification';

/** The user's notifications. */
export function NotificationEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class NotificationFamily extends Base {
    /** A page of notifications, newest first; `before` is the previous page's `nextCursor`. */
    getNotifications(pageSize?: number, before?: string): Observable<NotificationListResult> {
      return this.client.get(() => '/notifications', {
        params: queryParams([
          ['pageSize', pageSize],
          ['before', before],
        ]),
      });
    }

    /** Marks one notification as read. */
    markNotificationRead(notificationId: string): Observable<ApiResult> {
      return this.client.patch(() => apiPath`/notifications/${id(notificationId, 'notificationId')}/read`, {});
    }

    /** Marks every notification as read. */
    markAllNotificationsRead(): Observable<ApiResult> {
      return this.client.patch(() => '/notifications/read-all', {});
    }
  }
  return NotificationFamily;
}
