import { ChangeDetectionStrategy, Component, DestroyRef, computed, inject, signal } from '@angular/core';
import { RouterLink } from '@angular/router';
import { ApiService } from '../../../api/api-service';
import { Certificate } from '../../../api/records/course';
import { communityUrl } from '../../../community/explore/join-rules';
import { Button } from '../../../foundation/controls/button/button';
import { AuthService } from '../../../foundation/session/auth-service';
import { CertificateInput, completionDate, memberName } from '../certificate/certificate-input';
import { CertificateActions } from '../shared/certificate-actions';

export const CERTIFICATES_FAILED = 'Failed to load certificates';

/** A certificate card as drawn. */
interface CertificateCard {
  readonly certificate: Certificate;
  readonly completed: string;
  readonly courseLink: readonly string[];
  readonly document: CertificateInput;
}

/** The user's certificates across all communities, each to download again or to revisit. */
@Component({
  selector: 'app-certificates',
  imports: [Button, RouterLink, CertificateActions],
  templateUrl: './certificates-page.html',
  styleUrls: ['../shared/course-pages.css', './certificates-page.css'],
  changeDetection: ChangeDetectionStrategy.OnPush,
  host: { 'data-page': 'certificates' },
})
export class CertificatesPage {
  private readonly auth = inject(AuthService);

  protected readonly certificates = signal<readonly Certificate[] | null>(null);
  protected readonly error = signal<string | null>(null);
  protected readonly cards = computed(() => {
    const member = memberName(this.auth.user());
    return (this.certificates() ?? []).map((certificate): CertificateCard => ({
      certificate,
      completed: completionDate(certificate.completedAt),
      courseLink: [communityUrl(certificate.communityId), 'course', certificate.courseId],
      document: {
        memberName: member,
        courseTitle: certificate.courseTitle,
        communityName: certificate.communityName,
        instructorName: certificate.instructorName,
        completionDate: completionDate(certificate.completedAt),
      },
    }));
  });

  constructor() {
    const loading = inject(ApiService)
      .getMyCertificates()
      .subscribe({
        next: (answer) => {
          if (answer.success) this.certificates.set(answer.certificates ?? []);
          else this.error.set(answer.message || CERTIFICATES_FAILED);
        },
        error: () => this.error.set(CERTIFICATES_FAILED),
      });
    inject(DestroyRef).onDestroy(() => loading.unsubscribe());
  }
}
