import { NgTemplateOutlet } from '@angular/common';
import { ChangeDetectionStrategy, Component, computed, input } from '@angular/core';
import { CourseResource } from '../../../api/records/course';
import { ExternalLinks } from '../../../foundation/external-links/external-links';
import { attachmentHref } from '../../../realtime/chat-room/message-rules/safe-addresses';
import { resourceIcon, resourceSize } from '../resource-rules';

/**
 * The downloads of a course or a lesson. Only the service's own stored files become links: the
 * address comes from the course's record, which its editors fill, and the desktop host hands
 * links of a new window to the system browser.
 */
@Component({
  selector: 'app-course-resources',
  imports: [ExternalLinks, NgTemplateOutlet],
  template: `
    <h2 class="heading">{{ heading() }}</h2>
    <ul class="list" appExternalLinks>
      @for (entry of entries(); track entry.resource.id) {
        <li>
          @if (entry.href) {
            <a class="resource" target="_blank" rel="noopener" download [href]="entry.href">
              <ng-container *ngTemplateOutlet="row; context: { $implicit: entry }" />
            </a>
          } @else {
            <span class="resource">
              <ng-container *ngTemplateOutlet="row; context: { $implicit: entry }" />
            </span>
          }
        </li>
      }
    </ul>
    <ng-template #row let-entry>
      <span class="icon" aria-hidden="true">{{ entry.icon }}</span>
      <span class="name">{{ entry.resource.fileName }}</span>
      @if (entry.size) {
        <span class="size">{{ entry.size }}</span>
      }
    </ng-template>
  `,
  styleUrl: './course-resources.css',
  changeDetection: ChangeDetectionStrategy.OnPush,
})
export class CourseResources {
  readonly resources = input.required<readonly CourseResource[]>();
  readonly heading = input.required<string>();

  protected readonly entries = computed(() =>
    this.resources().map((resource) => ({
      resource,
      href: attachmentHref(resource.fileUrl),
      icon: resourceIcon(resource.contentType),
      size: resourceSize(resource.fileSize),
    })),
  );
}
