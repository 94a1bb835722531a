import { inject } from '@angular/core';
import { CanActivateFn, RedirectCommand, Router } from '@angular/router';
import { CustomDomainService } from '../custom-domain/custom-domain-service';

/** On a community's own domain, shows that community's page instead of the product's home. */
export const customDomainGuard: CanActivateFn = () => {
  const domain = inject(CustomDomainService);
  if (!domain.isCustomDomain() || domain.loading()) return true;
  const router = inject(Router);
  const slug = domain.resolvedSlug();
  if (slug) {
    // The visitor keeps seeing the community's own address, not "/c/slug".
    return new RedirectCommand(router.createUrlTree(['/c', slug]), { replaceUrl: true, skipLocationChange: true });
  }
  if (domain.domainNotFound()) {
    return new RedirectCommand(router.createUrlTree(['/domain-not-found']), { replaceUrl: true });
  }
  return true;
};
